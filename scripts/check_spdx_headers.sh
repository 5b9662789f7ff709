#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists the tracked source files whose first lines name no licence
# ("SPDX-License-Identifier: ..."). Exits 0 when there is none, 1 otherwise;
# scripts/add_spdx_headers.sh adds the missing headers.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/spdx_common.sh

missing=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  [ -n "$(spdx_header_for "$file")" ] || continue
  if ! spdx_has_header "$file"; then
    echo "$file"
    missing=$((missing + 1))
  fi
done < <(spdx_tracked_files)

if ((missing)); then
  echo "$missing file(s) without a licence header; scripts/add_spdx_headers.sh adds them" >&2
  exit 1
fi
