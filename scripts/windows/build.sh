#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Tessaplex for 64-bit Windows on Debian, in one command:
#   scripts/windows/build.sh
# 1. installs what is missing and builds Qt for MinGW-w64 once into a cache
#    folder outside the checkout (scripts/windows/build_qt.sh; about an hour
#    on two cores the first time, reused afterwards);
# 2. builds Tessaplex.exe and tessaplex-cli.exe in Release (build-windows/);
# 3. lays out the folder a Windows user gets (the programs, the DLLs they
#    load with the MinGW runtime, the platform plugin and style, Qt's German
#    translations, the licence) and writes, in out/windows/,
#      Tessaplex-<version>-windows-x64.zip
#      Tessaplex-<version>-setup.exe   (NSIS installer)
set -euo pipefail
# shellcheck source=scripts/windows/common.sh
. "$(dirname "$0")/common.sh"

start=$(date +%s)
qt_dir=$("$windows_scripts_dir/build_qt.sh" | tail -n 1)
qt_ready=$(date +%s)
ensure_qt_translations "$qt_dir"
version=$(project_version)
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$repo_dir} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# Qt's toolchain file names Qt's host tools (moc, uic, rcc from Debian) and
# loads the MinGW toolchain file; the tests run under Wine.
if [ ! -f "$windows_build_dir/CMakeCache.txt" ]; then
  cmake -G Ninja -S "$repo_dir" -B "$windows_build_dir" \
    -DCMAKE_TOOLCHAIN_FILE="$qt_dir/install/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$windows_scripts_dir/wine_run.sh" \
    -DTESSAPLEX_BUILD_BENCH=OFF \
    "${launcher[@]}"
fi
jobs=${TESSAPLEX_JOBS:-$(nproc 2>/dev/null || echo 2)}
nice -n 10 cmake --build "$windows_build_dir" --parallel "$jobs" --target Tessaplex tessaplex-cli

# --- the folder as a Windows user gets it ---
name=Tessaplex-$version
stage=$windows_out_dir/$name
rm -rf "$stage"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations"
cp "$windows_build_dir/app/Tessaplex.exe" "$windows_build_dir/cli/tessaplex-cli.exe" "$stage/"
cp "$qt_dir/install/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt_dir/install/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp /usr/share/qt6/translations/qtbase_de.qm "$stage/translations/"
# Qt finds its plugins and translations beside the programs.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$stage/qt.conf"
sed 's/$/\r/' "$repo_dir/LICENSE" >"$stage/LICENSE.txt"

deploy_dlls "$stage" "$qt_dir"
find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec "$mingw_triple-strip" --strip-unneeded {} +

# --- the zip and the installer ---
# Fixed times and order, so that the same sources give the same zip.
stamp=$(git -C "$repo_dir" log -1 --format=%ct 2>/dev/null || date +%s)
find "$stage" -exec touch -h -d "@$stamp" {} +
zip_file=$windows_out_dir/$name-windows-x64.zip
rm -f "$zip_file"
(cd "$windows_out_dir" && find "$name" -print | LC_ALL=C sort | zip -q -X -9 "$zip_file" -@)

setup_file=$windows_out_dir/$name-setup.exe
write_uninstall_list "$stage" "$windows_build_dir/uninstall_files.nsh"
makensis -V2 -INPUTCHARSET UTF8 \
  -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$setup_file" \
  -DFILES="$windows_build_dir/uninstall_files.nsh" \
  -DICON="$windows_build_dir/tessaplex.ico" \
  "$repo_dir/packaging/windows/installer.nsi"

end=$(date +%s)
echo
echo "Qt: $qt_dir ($((qt_ready - start)) s this run)"
echo "Programs and packages: $((end - qt_ready)) s"
for f in "$zip_file" "$setup_file"; do
  echo "$f  $(stat -c %s "$f" | awk '{printf "%.1f MB", $1 / 1048576}')"
done
