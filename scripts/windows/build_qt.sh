#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Qt the Windows program needs (qtbase from Debian's source archive,
# cross-compiled with MinGW-w64) into a cache folder outside the checkout,
# /var/cache/tessaplex-windows/qt-<Debian version>-<hash of the flags>/:
#   qtbase/       the source (apt-get source)
#   build/        the Ninja build; a run that was stopped continues here
#   install/      the finished Qt, used by scripts/windows/build.sh
#   configure.log, build.log, times.txt
# Prints the cache folder on its last line. Runs at the lowest priority
# (nice 19): it takes about an hour on two cores.
#
#   scripts/windows/build_qt.sh               # build (or reuse) and wait
#   scripts/windows/build_qt.sh --background  # start it, return at once; tail build.log
#   scripts/windows/build_qt.sh --print-dir   # only print the cache folder
set -euo pipefail
# shellcheck source=scripts/windows/common.sh
. "$(dirname "$0")/common.sh"

mode=${1:-}
case "$mode" in
  --print-dir)
    qt_cache_dir
    exit 0
    ;;
  --background)
    install_packages "${windows_packages[@]}"
    ensure_deb_src
    dir=$(qt_cache_dir)
    mkdir -p "$dir"
    if [ -f "$dir/install/.complete" ]; then
      echo "$dir"
      exit 0
    fi
    nohup setsid "$0" >>"$dir/run.log" 2>&1 </dev/null &
    echo "Qt for Windows is being built in the background (process $!); follow it with"
    echo "  tail -f $dir/build.log"
    echo "$dir"
    exit 0
    ;;
  "") ;;
  *)
    echo "usage: $0 [--background|--print-dir]" >&2
    exit 2
    ;;
esac

install_packages "${windows_packages[@]}"
ensure_deb_src
dir=$(qt_cache_dir)
mkdir -p "$dir"
if [ -f "$dir/install/.complete" ]; then
  echo "$dir"
  exit 0
fi

# One build at a time in a cache folder.
exec 9>"$dir/.lock"
if ! flock -n 9; then
  echo "Another run is building Qt in $dir; waiting for it" >&2
  flock 9
  if [ -f "$dir/install/.complete" ]; then
    echo "$dir"
    exit 0
  fi
fi

log_time() { echo "$1 $2" >>"$dir/times.txt"; }

if [ ! -f "$dir/qtbase/.unpacked" ]; then
  echo "Fetching qtbase's source from Debian's source archive"
  rm -rf "$dir/download" "$dir/qtbase"
  mkdir -p "$dir/download"
  version=$(qt_source_version)
  (cd "$dir/download" && apt-get source --download-only "qt6-base=$version")
  # dpkg-source applies Debian's patches, as the Linux Qt has them.
  dpkg-source -x "$dir/download"/qt6-base_*.dsc "$dir/qtbase" >/dev/null
  rm -rf "$dir/download"
  touch "$dir/qtbase/.unpacked"
fi

# Qt's configuration refers to its toolchain file by path: a copy in the cache
# folder keeps the cached Qt independent of any checkout.
cp "$repo_dir/cmake/mingw-w64-x86_64.cmake" "$dir/mingw-w64-x86_64.cmake"

if [ ! -f "$dir/build/build.ninja" ]; then
  echo "Configuring Qt (log: $dir/configure.log)"
  start=$(date +%s)
  nice -n 19 cmake -G Ninja -S "$dir/qtbase" -B "$dir/build" \
    -DCMAKE_TOOLCHAIN_FILE="$dir/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$dir/install" \
    "${qt_flags[@]}" >"$dir/configure.log" 2>&1 || {
    tail -30 "$dir/configure.log" >&2
    rm -f "$dir/build/build.ninja"
    exit 1
  }
  log_time configure_seconds $(($(date +%s) - start))
fi

echo "Building Qt (log: $dir/build.log; progress: the [done/total] at its end)"
start=$(date +%s)
jobs=${TESSAPLEX_QT_JOBS:-$(nproc 2>/dev/null || echo 2)}
nice -n 19 cmake --build "$dir/build" --parallel "$jobs" >>"$dir/build.log" 2>&1 || {
  tail -30 "$dir/build.log" >&2
  exit 1
}
log_time build_seconds $(($(date +%s) - start))
nice -n 19 cmake --install "$dir/build" >"$dir/install.log" 2>&1
touch "$dir/install/.complete"
echo "$dir"
