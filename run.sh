#!/usr/bin/env bash
# Installs what is missing, builds and starts Tessaplex.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
if [ -x build/app/Tessaplex ]; then
  exec build/app/Tessaplex "$@"
fi
build/cli/tessaplex-cli --help
