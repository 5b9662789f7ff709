#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and starts Tessaplex.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
if [ ! -x build/app/Tessaplex ]; then
  build/cli/tessaplex-cli --help
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Tessaplex is built, but this session has no desktop (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "Start build/app/Tessaplex from a desktop session, or use build/cli/tessaplex-cli:" >&2
  echo >&2
  build/cli/tessaplex-cli --help
  exit 1
fi
exec build/app/Tessaplex "$@"
