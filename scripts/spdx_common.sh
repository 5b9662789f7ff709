# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by add_spdx_headers.sh and check_spdx_headers.sh: which files of
# the repository carry a licence header, and the header of each kind.
# Sourced, not run.

spdx_licence=GPL-3.0-or-later

# Prints the header line for `file` in its comment syntax, or nothing when
# the file takes none: the licence text, the README, pictures, fuzz seeds
# (data), the Debian formats of packaging/debian (which state their
# licences themselves), and the session machinery in .ci/.
spdx_header_for() {
  local file=$1
  case $file in
    .ci/* | LICENSE | *.md | *.png | fuzz/corpus/* | packaging/debian/*) return ;;
    *.cpp | *.h | *.hpp | *.cc | *.c)
      echo "// SPDX-License-Identifier: $spdx_licence" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.supp | *.desktop | */bash-completion/*)
      echo "# SPDX-License-Identifier: $spdx_licence" ;;
    *.ui | *.xml | *.qrc)
      echo "<!-- SPDX-License-Identifier: $spdx_licence -->" ;;
    *.[1-9] | *.[1-9].in)
      echo ".\\\" SPDX-License-Identifier: $spdx_licence" ;;
    *)
      # Scripts without an extension (run.sh's kind, named otherwise).
      if head -c 2 "$file" 2>/dev/null | grep -q '^#!'; then
        echo "# SPDX-License-Identifier: $spdx_licence"
      fi ;;
  esac
}

# True when one of the first five lines names a licence: ours, or another
# one on purpose (the AppStream metainfo is FSFAP).
spdx_has_header() {
  head -n 5 "$1" | grep -q 'SPDX-License-Identifier:'
}

# The repository's tracked files, one a line, relative to its top.
spdx_tracked_files() {
  git ls-files
}
