#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and testing Tessaplex needs,
# then configures the build folder. Safe to run again: only what is missing
# is installed.
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  # lrelease for the program's own German texts over Qt's (core/), and Qt's
  # private Gui headers for the window tests' close request of the window
  # system.
  qt6-l10n-tools qt6-base-private-dev
  fonts-liberation fonts-comic-neue fonts-dejavu-core fonts-dejavu-extra
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  # The house rules: format and lint checks (scripts/check_format.sh, check_lint.sh).
  clang-format clang-tidy
  # The screen reader test (tests/accessibility): its own X server, D-Bus
  # session and accessibility registry, and the client library.
  xvfb dbus-daemon at-spi2-core python3-pyatspi
  # The Debian package: CPack's dependency list and its checks.
  dpkg-dev file lintian appstream desktop-file-utils man-db groff-base bash-completion
  # Saving keeps a file's access control list and attributes: the tests set
  # and read them (setfacl, getfacl, setfattr).
  acl attr
  # Looking at the benchmark's SVG pictures (docs/images) as PNG.
  librsvg2-bin
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Configure and build in build/ by the "default" preset (CMakePresets.json),
# which builds the benchmarks too, so that a change that breaks them fails.
build_dir=${TESSAPLEX_BUILD_DIR:-build}
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake --preset default -B "$build_dir" "$@"
fi
cmake --build "$build_dir" --parallel "$(nproc 2>/dev/null || echo 2)"
