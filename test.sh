#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Exits non-zero on
# any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
ctest --test-dir build --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)"
# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, then
# short fuzz runs of the engine.
./scripts/sanitize_and_fuzz.sh
