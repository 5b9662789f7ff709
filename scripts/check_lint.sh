#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with .clang-tidy on the program's own sources (not the
# tests, benchmarks or fuzz targets) and fails on any finding. Needs the
# compile commands of a configured build folder (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
tidy=$(command -v run-clang-tidy-14 || command -v run-clang-tidy)
folders='engine|core|analysis|toolkit|windows|app|cli'
log=$(mktemp)
trap 'rm -f "$log"' EXIT
start=$SECONDS
"$tidy" -quiet -p "$build_dir" -j "$(nproc 2>/dev/null || echo 2)" \
  -header-filter="^$PWD/($folders)/" "^$PWD/($folders)/.*\.cpp$" >"$log" 2>&1 || true
if grep -E '(warning|error):' "$log"; then
  echo "clang-tidy found the problems above (checks: .clang-tidy)." >&2
  exit 1
fi
echo "Lint: clang-tidy clean in $((SECONDS - start)) s."
