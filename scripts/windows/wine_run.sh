#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program of the Windows build under Wine, with the DLLs of
# the cached Qt and of the MinGW runtime on its path: the tests' emulator
# (CMAKE_CROSSCOMPILING_EMULATOR) and scripts/windows/test.sh's runner.
#   scripts/windows/wine_run.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
# shellcheck source=scripts/windows/common.sh
. "$(dirname "$0")/common.sh"

qt_dir=${TESSAPLEX_WINDOWS_QT:-$(qt_cache_dir)}
export WINEPREFIX=${WINEPREFIX:-$cache_root/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No "install Mono/Gecko?" question, no menu entries on the Linux desktop.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
path=$(mingw_dll_dirs "$qt_dir" | sed 's|^|Z:|; s|/|\\|g' | paste -sd ';')
export WINEPATH="$path${WINEPATH:+;$WINEPATH}"
# Qt's plugins come from the cached Qt, as in the build folder's programs.
plugins=$qt_dir/install/plugins
export QT_PLUGIN_PATH=${QT_PLUGIN_PATH:-Z:${plugins//\//\\}}
# Wine keeps the QT_* variables of Linux from its Windows programs, but passes
# each WINEQT_* on as QT_*: so the tests' QT_QPA_PLATFORM, QT_SCALE_FACTOR …
# reach the program.
for name in $(compgen -e); do
  if [[ $name == QT_* ]]; then export "WINE$name=${!name}"; fi
done
exec "$wine64" "$@"
