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
exec "$wine64" "$@"
