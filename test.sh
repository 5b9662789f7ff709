#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and runs every check. Exits non-zero on
# any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
# The house rules first, as they are quick: format, licence headers and
# the analysis library's include rule.
./scripts/check_format.sh
./scripts/check_spdx_headers.sh
echo "Licence headers: every source file has one."
./scripts/check_includes.sh
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# A test that waits for a box that never comes fails after 5 minutes
# instead of hanging the run.
ctest --test-dir build --output-on-failure --timeout 300 --parallel "$(nproc 2>/dev/null || echo 2)"
# clang-tidy on the program's own sources.
./scripts/check_lint.sh build
# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, then
# short fuzz runs of the engine.
./scripts/sanitize_and_fuzz.sh
