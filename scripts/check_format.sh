#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a tracked C++ file is not formatted by .clang-format (Google
# style, 120 columns). Fix with: clang-format -i FILE
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format)
# Generated tables of numbers are no code to format.
mapfile -t files < <(git ls-files '*.cpp' '*.h' ':!:analysis/models/*')
if ! "$format" --dry-run -Werror --style=file "${files[@]}"; then
  echo "Not formatted as .clang-format says: run clang-format -i on the files above." >&2
  exit 1
fi
echo "Format: ${#files[@]} files as .clang-format says."
