# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034  # the variables are the callers'
# Shared by scripts/windows/*.sh (sourced, not run): the packages the Windows
# build needs, the Qt for MinGW-w64 they share, and where it is cached.

windows_scripts_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_dir=$(cd "$windows_scripts_dir/../.." && pwd)

# The cache of Qt builds, outside every checkout, so that later runs and
# other checkouts on the machine reuse it.
cache_root=${TESSAPLEX_WINDOWS_CACHE:-/var/cache/tessaplex-windows}

windows_packages=(
  cmake ninja-build dpkg-dev xz-utils
  # The cross compiler, its C++ runtime and the POSIX thread model.
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  # Host Qt: moc, rcc and uic run on the build host for the Windows build.
  qt6-base-dev qt6-base-dev-tools
  # Qt's German translations (architecture-independent .qm files, shipped as they are).
  qt6-translations-l10n
  # The installer, and Wine with an X server to test the programs.
  nsis wine wine64 xvfb xdotool xauth zip unzip
  # Wine's own fonts: without them the Windows platform draws every letter as a box.
  fonts-wine
  # The fonts the windows fall back to on Linux, given to the Windows tests too.
  fonts-liberation fonts-dejavu-core fonts-dejavu-extra fonts-comic-neue
  # The tests' own framework, compiled for Windows from its source.
  googletest
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# Installs what is missing of the packages named, the deb-src entry for Debian's
# source archive (qtbase's source comes from there) when asked.
install_packages() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -q
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# Adds a deb-src entry beside Debian's deb entries when no source entry exists.
ensure_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  echo "Adding Debian's source archive (deb-src) to apt's sources"
  local suite
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/tessaplex-deb-src.sources >/dev/null <<SOURCES
# Added by Tessaplex's scripts/windows/build.sh: Debian's source archive, for qtbase.
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -q
}

# Qt's configuration for MinGW-w64: only what the program and its tests use
# (Core, Gui, Widgets, Concurrent, Test; the Windows, offscreen and minimal
# platform plugins). Changing this list starts a new Qt build in a new folder.
qt_flags=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF
  # Without OpenGL: only switching the feature off leaves the Windows platform plugin uncompilable.
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
  # Debian's source leaves out the Windows tablet header.
  -DFEATURE_tabletevent=OFF
  -DFEATURE_zstd=OFF -DFEATURE_openssl=OFF -DFEATURE_jpeg=OFF -DFEATURE_androiddeployqt=OFF
  # Qt's own copies of these libraries, compiled in.
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
)

# The Debian version of qtbase's source and of the cross compiler, with a hash
# of the flags: the cache folder's name.
qt_source_version() {
  apt-cache showsrc qt6-base 2>/dev/null | awk '/^Version:/ {print $2; exit}'
}

qt_cache_dir() {
  local version mingw_version key
  version=$(qt_source_version)
  if [ -z "$version" ]; then
    version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
  fi
  mingw_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix 2>/dev/null || echo none)
  key=$(printf '%s\n' "${qt_flags[@]}" "mingw $mingw_version" | sha256sum | cut -c1-12)
  echo "$cache_root/qt-${version//[:+~]/_}-$key"
}

# The Windows build folder of this checkout and the folder the packages go to.
windows_build_dir=${TESSAPLEX_WINDOWS_BUILD_DIR:-$repo_dir/build-windows}
windows_out_dir=${TESSAPLEX_WINDOWS_OUT_DIR:-$repo_dir/out/windows}

mingw_triple=x86_64-w64-mingw32
# Wine's 64-bit loader: Debian keeps it in Wine's library folder.
wine64=${TESSAPLEX_WINE64:-/usr/lib/wine/wine64}

project_version() {
  sed -n 's/^project(Tessaplex VERSION \([0-9.]*\).*/\1/p' "$repo_dir/CMakeLists.txt"
}

# The folders holding the DLLs the programs load: Qt's, the MinGW C++
# runtime's and the thread library's.
mingw_dll_dirs() {
  local qt_dir=$1
  echo "$qt_dir/install/bin"
  dirname "$($mingw_triple-g++-posix -print-file-name=libstdc++-6.dll)"
  dirname "$($mingw_triple-g++-posix -print-file-name=libwinpthread-1.dll)"
  echo "/usr/$mingw_triple/lib"
}

# Qt's German translations (Debian's, architecture-independent) where the
# cached Qt looks for them, for the tests run under Wine.
ensure_qt_translations() {
  local qt_dir=$1
  mkdir -p "$qt_dir/install/translations"
  if [ ! -f "$qt_dir/install/translations/qtbase_de.qm" ]; then
    cp /usr/share/qt6/translations/qtbase_de.qm "$qt_dir/install/translations/"
  fi
}

# Writes the uninstaller's list (NSIS) of the files and folders in `stage`:
# each file by name, then each folder from the deepest, removed only when empty.
write_uninstall_list() {
  local stage=$1 out=$2
  # shellcheck disable=SC2016  # $INSTDIR is NSIS's
  {
    (cd "$stage" && find . -type f | LC_ALL=C sort) | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
    (cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
  } >"$out"
}

# Copies into `stage` every DLL that its programs and plugins load and that
# is not Windows' own (Qt's, the MinGW runtime's), found by their imports,
# transitively.
deploy_dlls() {
  local stage=$1 qt_dir=$2 file dll key path d
  local -a dll_dirs queue
  local -A seen=()
  mapfile -t dll_dirs < <(mingw_dll_dirs "$qt_dir")
  mapfile -t queue < <(find "$stage" \( -name '*.exe' -o -name '*.dll' \))
  while ((${#queue[@]})); do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r dll; do
      key=${dll,,}
      [ -n "${seen[$key]:-}" ] && continue
      seen[$key]=1
      path=
      for d in "${dll_dirs[@]}"; do
        if [ -f "$d/$dll" ]; then
          path=$d/$dll
          break
        fi
      done
      [ -z "$path" ] && continue # a DLL of Windows
      cp "$path" "$stage/"
      queue+=("$stage/$dll")
    done < <("$mingw_triple-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
  done
}
