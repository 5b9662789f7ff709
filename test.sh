#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and runs every test. Exits non-zero on
# any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# A test that waits for a box that never comes fails after 5 minutes
# instead of hanging the run.
ctest --test-dir build --output-on-failure --timeout 300 --parallel "$(nproc 2>/dev/null || echo 2)"
# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, then
# short fuzz runs of the engine.
./scripts/sanitize_and_fuzz.sh
