#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tests the Windows build under Wine:
#   scripts/windows/test.sh               # everything; needs the cached Qt
#   scripts/windows/test.sh --pictures    # also copies the Wine pictures to docs/images/
#   scripts/windows/test.sh --engine-only # the engine and analysis suites alone (no Qt)
# 1. the test suites built for Windows, run by ctest through Wine
#    (CMAKE_CROSSCOMPILING_EMULATOR; window tests on the offscreen platform);
# 2. tessaplex-cli.exe of the shipped folder against the Linux build, byte for
#    byte, over a table of cases;
# 3. Tessaplex.exe in Wine on an X server (Xvfb): a text typed and encrypted
#    with the keyboard, saved through the file dialog, the file checked;
#    pictures of the main and analysis windows drawn by the Windows platform;
# 4. the installer, silently installed and uninstalled in a fresh Wine
#    prefix: programs, Start-menu entry, uninstaller and file types there,
#    then nothing left.
# Without the cached Qt (scripts/windows/build_qt.sh) it says so and ends
# with status 77 ("skipped").
set -euo pipefail
# shellcheck source=scripts/windows/common.sh
. "$(dirname "$0")/common.sh"

mode=${1:-}
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
phase_start=$(date +%s)
phase() {
  local now
  now=$(date +%s)
  echo "--- $1 (previous step $((now - phase_start)) s)"
  phase_start=$now
}

export WINEPREFIX=${WINEPREFIX:-$cache_root/wineprefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wineserver=$(dirname "$wine64")/wineserver

# A wine server of the prefix that stays until it is killed. One still running
# (the build's test listing starts one, which ends on its own a little later)
# is ended first: "wineserver -p" refuses to start beside it.
persistent_wineserver() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  "$wineserver" -p
}

# The fonts the Linux build falls back to, for the Windows programs under
# Wine, which has none of Windows' own: in the prefix's Fonts folder for the
# Windows platform, and in one folder for the offscreen platform, which
# reads the fonts of QT_QPA_FONTDIR and no others. So the windows are laid
# out with the same fonts as on Linux, and the tests of their layout hold.
provide_fonts() {
  local fonts=$cache_root/fonts f
  mkdir -p "$fonts" "$WINEPREFIX/drive_c/windows/Fonts"
  for f in /usr/share/fonts/truetype/liberation/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf \
    /usr/share/fonts/opentype/comic-neue/*.otf; do
    [ -f "$f" ] || continue
    cp -u "$f" "$fonts/"
    cp -u "$f" "$WINEPREFIX/drive_c/windows/Fonts/"
  done
  export QT_QPA_FONTDIR="Z:${fonts//\//\\}"
}

# A Wine prefix made once; a wine server kept running while ctest starts
# one program after another (without it a test that passed can hang at its end).
start_wine() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$wine64" wineboot -i >/dev/null 2>&1 || true
  fi
  provide_fonts
  persistent_wineserver
  # Wine's own background programs start with the first program; started
  # here, they do not hold the output pipe of a test open past its end.
  "$wine64" cmd.exe /c exit >/dev/null 2>&1 || true
  trap '"$wineserver" -k 2>/dev/null || true' EXIT
}

# A suite whose program passed can still fail when Wine loses its server
# ("wine client error: ... write: Bad file descriptor"): only such suites
# run once more, and the rerun says so.
run_ctest() {
  local dir=$1 log
  phase "test suites under Wine ($dir)"
  log=$(mktemp)
  if QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure --timeout 900 -j "${TESSAPLEX_JOBS:-2}" \
    2>&1 | tee "$log"; then
    rm -f "$log"
    return
  fi
  if grep -q "^wine client error" "$log"; then
    echo "Wine lost its server during a suite (above): the failed suites once more."
    persistent_wineserver
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure --timeout 900 --rerun-failed ||
      fail "test suites under Wine"
  else
    fail "test suites under Wine"
  fi
  rm -f "$log"
}

if [ "$mode" = "--engine-only" ]; then
  install_packages "${windows_packages[@]}"
  TESSAPLEX_WINDOWS_QT=$(qt_cache_dir)
  export TESSAPLEX_WINDOWS_QT
  dir=$repo_dir/build-windows-engine
  cmake -G Ninja -S "$repo_dir" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$repo_dir/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTESSAPLEX_ENGINE_ONLY=ON -DCMAKE_CROSSCOMPILING_EMULATOR="$windows_scripts_dir/wine_run.sh" \
    >/dev/null
  nice -n 10 cmake --build "$dir" --parallel "${TESSAPLEX_JOBS:-2}"
  start_wine
  run_ctest "$dir"
  exit $((failures > 0))
fi

qt_dir=$(qt_cache_dir)
export TESSAPLEX_WINDOWS_QT=$qt_dir
if [ ! -f "$qt_dir/install/.complete" ]; then
  echo "SKIPPED: the Windows tests need the cached Qt for Windows, which is not built yet ($qt_dir)."
  echo "Build it with scripts/windows/build_qt.sh (about an hour on two cores; it continues where it stopped)."
  exit 77
fi

phase "programs, zip and installer (scripts/windows/build.sh)"
"$windows_scripts_dir/build.sh"
version=$(project_version)
stage=$windows_out_dir/Tessaplex-$version
phase "test programs for Windows"
nice -n 10 cmake --build "$windows_build_dir" --parallel "${TESSAPLEX_JOBS:-2}"
nice -n 10 cmake --build "$windows_build_dir" --target analyse_window_pictures main_window_screenshots
start_wine
run_ctest "$windows_build_dir"

# --- tessaplex-cli.exe against the Linux build ---
phase "tessaplex-cli.exe against Linux"
linux_build=${TESSAPLEX_BUILD_DIR:-$repo_dir/build}
if [ ! -f "$linux_build/CMakeCache.txt" ]; then cmake --preset default -B "$linux_build"; fi
cmake --build "$linux_build" --target tessaplex-cli >/dev/null
linux_cli=$linux_build/cli/tessaplex-cli
work=$(mktemp -d)
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/input"
printf 'Am Rande des kleinen Dorfes stand ein alter Leuchtturm.\r\nÜber Nacht fiel Schnee auf die Dächer – und niemand wusste, warum.\r\n' |
  iconv -f UTF-8 -t WINDOWS-1252 >"$work/input/klartext.txt"
cp "$repo_dir/bench/data/de_heldout.txt" "$work/input/lang.txt" 2>/dev/null ||
  yes 'DER LEUCHTTURM STAND AM RANDE DES DORFES UND NIEMAND WUSSTE WARUM' | head -n 60 >"$work/input/lang.txt"
"$linux_cli" encrypt -k WINTERABEND -o "$work/input/geheim.cod" "$work/input/lang.txt"
printf 'WINTERABEND\r\n' >"$work/input/schluessel.swd"

# name | arguments | standard input (a file of input/, or empty) | compare standard error too
cases=$(
  cat <<'CASES'
help|--help||yes
version|--version||yes
encrypt help|encrypt --help||yes
standard normal|encrypt -k WINTERABEND klartext.txt||yes
standard zufällig|encrypt -a standard-random -s 4711 -k WINTERABEND klartext.txt||yes
erweitert normal|encrypt -a extended -k Winterabend klartext.txt||yes
erweitert zufällig|encrypt -a extended-random -s -815 -k Winterabend klartext.txt||yes
key file|encrypt --key-file schluessel.swd klartext.txt||yes
standard input|encrypt -k WINTERABEND|klartext.txt|yes
decrypt|decrypt -k WINTERABEND geheim.cod||yes
output file|encrypt -k WINTERABEND -o aus.cod klartext.txt||yes
reconstruct|reconstruct klartext.txt geheim.cod||yes
generated key|key -n 40 --seed 7 -a standard-random -s 4711||yes
alphabet|alphabet -a extended-random -s 4711||yes
analyse|analyse geheim.cod||yes
analyse json|analyse --json geheim.cod||yes
analyse to a key file|analyse -o gefunden.swd geheim.cod||yes
unknown command|encode||yes
missing file|encrypt -k A fehlt.txt||yes
character not in Windows-1252|encrypt -k ☺ klartext.txt||yes
CASES
)
cli_cases=0
while IFS='|' read -r name arguments input compare_err; do
  cli_cases=$((cli_cases + 1))
  read -r -a argv <<<"$arguments"
  for side in linux windows; do
    rm -rf "${work:?}/$side" && cp -r "$work/input" "$work/$side"
    stdin=/dev/null
    [ -n "$input" ] && stdin=$work/$side/$input
    set +e
    if [ $side = linux ]; then
      (cd "$work/$side" && "$linux_cli" "${argv[@]}" <"$stdin" >"$work/$side.out" 2>"$work/$side.err")
    else
      (cd "$work/$side" && "$wine64" "$stage/tessaplex-cli.exe" "${argv[@]}" <"$stdin" >"$work/$side.out" 2>"$work/$side.err")
    fi
    echo $? >"$work/$side.status"
    set -e
  done
  cmp -s "$work/linux.out" "$work/windows.out" || fail "CLI case [$name]: standard output differs"
  cmp -s "$work/linux.status" "$work/windows.status" ||
    fail "CLI case [$name]: exit status $(cat "$work/linux.status") on Linux, $(cat "$work/windows.status") on Windows"
  if [ "$compare_err" = yes ] && ! cmp -s "$work/linux.err" "$work/windows.err"; then
    fail "CLI case [$name]: standard error differs"
    diff "$work/linux.err" "$work/windows.err" | head -5 >&2 || true
  fi
  diff -r "$work/linux" "$work/windows" >/dev/null || fail "CLI case [$name]: the files written differ"
done <<<"$cases"
echo "$cli_cases cases compared"

# --- the window program in Wine on an X server ---
# A wine server started without an X server keeps its desktop without one,
# and every later window of it goes nowhere: the programs on the X server
# below start their own.
stop_wineserver() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
}

phase "Tessaplex.exe in Xvfb: typed, encrypted, saved"
stop_wineserver
saved=$work/gespeichert.cod
windows_saved="Z:${saved//\//\\}"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -s "$wine64" "$stage/Tessaplex.exe" "$windows_saved" "$saved" \
  <<'XSESSION' || fail "the window program under Wine"
set -euo pipefail
wine64=$1 program=$2 target=$3 target_here=$4
"$wine64" "$program" &
# Wine may make the window anew while it starts (a first one is gone at
# once): searched until one has stayed for a moment.
find_window() { xdotool search --onlyvisible --name "Vigenère-Verschlüsselung" 2>/dev/null | tail -n 1 || true; }
window=
for _ in $(seq 120); do
  window=$(find_window)
  if [ -n "$window" ]; then
    sleep 3
    window=$(find_window)
    [ -n "$window" ] && break
  fi
  sleep 1
done
[ -n "$window" ] || { echo "the main window did not appear" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 1
# The focus starts in Original; Tab Tab reaches Schlüsselwort. Both hold
# the sample text at the start: selected first, it is typed over.
xdotool key --delay 100 ctrl+Home ctrl+shift+End
xdotool type --delay 50 "HALLO WELT"
xdotool key --delay 200 Tab Tab
xdotool key --delay 100 ctrl+Home ctrl+shift+End
xdotool type --delay 50 "KEY"
# Start (Alt+T), then Datei › Speichern (Alt+D, S).
xdotool key --delay 300 alt+t
sleep 1
xdotool key --delay 300 alt+d s
sleep 3
xdotool type --delay 30 "$target"
xdotool key Return
for _ in $(seq 30); do [ -s "$target_here" ] && break; sleep 1; done
sleep 1
XSESSION
expected=$(printf 'HALLO WELT' | "$linux_cli" encrypt -k KEY | od -An -tx1)
if [ -f "$saved" ]; then
  [ "$(od -An -tx1 <"$saved")" = "$expected" ] || fail "the saved file holds other bytes than the Linux CLI writes"
else
  fail "Tessaplex.exe saved no file"
fi

phase "pictures of the windows, drawn by the Windows platform"
stop_wineserver
pictures=$windows_build_dir/pictures
mkdir -p "$pictures"
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=windows \
  "$windows_scripts_dir/wine_run.sh" "$windows_build_dir/tests/windows/analyse_window_pictures.exe" "Z:${pictures//\//\\}" ||
  fail "pictures of the analysis window"
stop_wineserver
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=windows \
  "$windows_scripts_dir/wine_run.sh" "$windows_build_dir/tests/windows/main_window_screenshots.exe" "Z:${pictures//\//\\}" ||
  fail "pictures of the main window"
if [ "${mode}" = "--pictures" ]; then
  cp "$pictures/analyse-friedman.png" "$repo_dir/docs/images/wine-analyse-friedman.png"
  cp "$pictures/main-window.png" "$repo_dir/docs/images/wine-main-window.png"
fi

# --- the installer ---
phase "installer: silent install and uninstall in a fresh Wine prefix"
check_installer() {
  local -x WINEPREFIX=$work/wine-install
  "$wineserver" -k 2>/dev/null || true
  "$wine64" wineboot -i >/dev/null 2>&1 || true
  "$wineserver" -w
  c=$WINEPREFIX/drive_c
  listing() { (cd "$c" && find . -path './users/*/Temp' -prune -o -path './windows' -prune -o -print | LC_ALL=C sort); }
  local installed
  listing >"$work/before.txt"
  "$wine64" "$windows_out_dir/Tessaplex-$version-setup.exe" /S
  "$wineserver" -w
  installed="$c/Program Files/Tessaplex"
  for f in Tessaplex.exe tessaplex-cli.exe Uninstall.exe qt.conf platforms/qwindows.dll translations/qtbase_de.qm; do
    [ -f "$installed/$f" ] || fail "installer: $f is missing"
  done
  [ -f "$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tessaplex.lnk" ] || fail "installer: no Start-menu entry"
  "$wine64" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessaplex' /v UninstallString >/dev/null 2>&1 ||
    fail "installer: the uninstaller is not registered"
  for type in .cod .swd; do
    "$wine64" reg query "HKLM\\Software\\Classes\\$type" >/dev/null 2>&1 || fail "installer: $type is not Tessaplex's"
  done
  [ "$("$wine64" "C:\\Program Files\\Tessaplex\\tessaplex-cli.exe" --version)" = "$("$linux_cli" --version)" ] ||
    fail "installer: the installed tessaplex-cli.exe does not run"
  "$wine64" "C:\\Program Files\\Tessaplex\\Uninstall.exe" /S
  "$wineserver" -w
  listing >"$work/after.txt"
  diff "$work/before.txt" "$work/after.txt" >&2 || fail "installer: files are left after the uninstall"
  if grep -qi tessaplex "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg"; then
    fail "installer: registry entries are left after the uninstall"
  fi
}
check_installer
persistent_wineserver

phase "done"
if ((failures)); then
  echo "$failures Windows check(s) failed"
  exit 1
fi
echo "All Windows checks passed."
