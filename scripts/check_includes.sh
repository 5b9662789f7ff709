#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The dependency rule of the analysis library: outside analysis/, only its
# public header analysis/analysis.h is included; every other header there
# is the library's own (namespace analysis::internal) and may change at any
# time. The analysis' own tests (tests/analysis/) and benchmarks
# (bench/analysis* and their shared bench/eval_support*) test and measure
# the internals and may include them.
# The engine has no internal headers: each of its headers is public.
# Lists every breach and exits 1 when there is one, 0 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

breaches=0
while IFS= read -r file; do
  case "$file" in
    analysis/* | tests/analysis/* | bench/analysis* | bench/eval_support*) continue ;;
  esac
  [ -f "$file" ] || continue
  while IFS= read -r line; do
    echo "$file: $line"
    breaches=$((breaches + 1))
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]analysis/' "$file" |
    grep -vE '[<"]analysis/analysis\.h[>"]' || true)
done < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.cc')

if ((breaches)); then
  echo "$breaches include(s) of the analysis library's internals; include analysis/analysis.h instead" >&2
  exit 1
fi
echo "Includes: outside analysis/ only analysis/analysis.h."
