#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Adds the licence header "SPDX-License-Identifier: GPL-3.0-or-later" to
# every tracked source file that lacks one, in the file's comment syntax:
# the first line of C++ files; after the "#!" line of scripts; after the
# <?xml ...?> declaration of .ui/.xml files; after the '\" line of manual
# pages. Files that already name a licence are left as they are, so running
# it again changes nothing. Prints the files it changed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/spdx_common.sh

# Lines at the top that must stay first: a "#!" line, an XML declaration,
# the preprocessor line of a manual page.
leading_line_pattern='^(#!|<\?xml|'"'"'\\")'

while IFS= read -r file; do
  [ -f "$file" ] || continue
  header=$(spdx_header_for "$file")
  [ -n "$header" ] || continue
  spdx_has_header "$file" && continue
  updated=$(mktemp)
  if head -n 1 "$file" | grep -qE "$leading_line_pattern"; then
    { head -n 1 "$file"; printf '%s\n' "$header"; tail -n +2 "$file"; } >"$updated"
  else
    { printf '%s\n' "$header"; cat "$file"; } >"$updated"
  fi
  # Written back in place, so the file keeps its mode (scripts stay runnable).
  cat "$updated" >"$file"
  rm -f "$updated"
  echo "$file"
done < <(spdx_tracked_files)
