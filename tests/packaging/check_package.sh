#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a built tree into a scratch folder and
# checks it as a user and as Debian would: its files and control fields,
# the extracted tessaplex-cli and manual pages, the manual page and bash
# completion against the program's own --help, lintian, AppStream and the
# desktop entry.
#   check_package.sh <cpack> <build dir> <version>
# Exits 0 when all is well, 1 with the reasons otherwise, 77 (skipped)
# when a Debian tool is missing.
set -euo pipefail

cpack=$1
build_dir=$2
version=$3
id=io.github.tessaplex.Tessaplex

for tool in dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate man; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (scripts/setup.sh installs it)"
    exit 77
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# --- Build -----------------------------------------------------------------
"$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; echo "FAIL: cpack"; exit 1; }
arch=$(dpkg --print-architecture)
deb=$scratch/out/tessaplex_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$scratch/out"; echo "FAIL: no $deb"; exit 1; }

# --- Contents and control fields ------------------------------------------
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in \
    usr/bin/Tessaplex \
    usr/bin/tessaplex-cli \
    usr/share/applications/$id.desktop \
    usr/share/icons/hicolor/32x32/apps/$id.png \
    usr/share/icons/hicolor/128x128/apps/$id.png \
    usr/share/metainfo/$id.metainfo.xml \
    usr/share/man/man1/tessaplex-cli.1.gz \
    usr/share/man/man1/tessaplex.1.gz \
    usr/share/bash-completion/completions/tessaplex-cli \
    usr/share/doc/tessaplex/copyright \
    usr/share/doc/tessaplex/changelog.gz \
    usr/share/doc/tessaplex/anleitung.md.gz; do
  grep -qx "\./$path" <<<"$contents" || fail "the package lacks /$path"
done

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tessaplex ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
depends=$(field Depends)
depended_names=$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')
# The fonts and translations the program loads, and libraries that only
# shlibdeps can have found.
for package in fonts-liberation fonts-comic-neue qt6-translations-l10n \
    libqt6core6 libqt6widgets6 libstdc++6; do
  grep -qxF "$package" <<<"$depended_names" || fail "Depends lacks $package: $depends"
done

# --- The extracted programs and pages -------------------------------------
root=$scratch/root
dpkg-deb -x "$deb" "$root"
cli=$root/usr/bin/tessaplex-cli

[ "$("$cli" --version)" = "tessaplex-cli $version" ] || fail "--version says: $("$cli" --version)"
# The stripped program still does its work: HALLO with the key ABC.
[ "$(printf 'HALLO' | "$cli" encrypt -k ABC | od -An -c | tr -s ' ')" = " H B N L P \r \n" ] ||
  fail "the extracted tessaplex-cli does not encrypt"

for page in tessaplex-cli tessaplex; do
  file=$root/usr/share/man/man1/$page.1.gz
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >"$scratch/$page.txt") ||
    fail "man -l $page.1.gz fails"
  [ -z "$warnings" ] || fail "man -l $page.1.gz warns: $warnings"
  grep -q "Tessaplex $version" "$scratch/$page.txt" || fail "$page(1) does not show version $version"
done
[ "$(readlink "$root/usr/share/man/man1/Tessaplex.1.gz")" = tessaplex.1.gz ] ||
  fail "Tessaplex.1.gz does not lead to tessaplex.1.gz"

# Every command and every option that the program's help names is in the
# manual page and offered by the bash completion.
commands=$("$cli" --help | sed -n '/^Befehle:/,/^$/p' | awk 'NF && !/^Befehle:/ {print $1}')
[ -n "$commands" ] || fail "no commands in tessaplex-cli --help"
# The rendered page's sections; the terms of a list stand 7 blanks in.
section_of_page() { sed -n "/^$1\$/,/^[^ ]/p" "$scratch/tessaplex-cli.txt"; }
command_terms=$(section_of_page BEFEHLE)
option_terms=$(section_of_page OPTIONEN)
if [ -f /usr/share/bash-completion/bash_completion ]; then
  completion_of() {  # words of the command line, the last one being completed
    bash -c 'source /usr/share/bash-completion/bash_completion
      source "$0"
      COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
      _tessaplex_cli tessaplex-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
      printf "%s\n" "${COMPREPLY[@]}"' \
      "$root/usr/share/bash-completion/completions/tessaplex-cli" tessaplex-cli "$@"
  }
  offered_commands=$(completion_of "")
else
  fail "bash-completion is missing (scripts/setup.sh installs it)"
  completion_of() { :; }
  offered_commands=
fi
for command in $commands; do
  grep -qE "^ {7}$command( |\$)" <<<"$command_terms" || fail "tessaplex-cli(1) does not explain $command"
  grep -qx "$command" <<<"$offered_commands" || fail "the completion does not offer $command"
  options=$("$cli" "$command" --help | grep -oE -- '--[a-z0-9-]+' | sort -u)
  offered_options=$(completion_of "$command" --)
  for option in $options; do
    grep -qE -- "^ {7}(-[a-z], )?$option( |\[|\$)" <<<"$option_terms" || fail "tessaplex-cli(1) does not name $command $option"
    grep -qx -- "$option" <<<"$offered_options" || fail "the completion does not offer $command $option"
  done
done
offered_alphabets=$(completion_of encrypt -a "" | sort | tr '\n' ' ')
[ "$offered_alphabets" = "extended extended-random standard standard-random " ] ||
  fail "the completion after -a offers: $offered_alphabets"

# --- Version everywhere ---------------------------------------------------
zcat "$root/usr/share/doc/tessaplex/changelog.gz" | head -1 | grep -qF "tessaplex ($version)" ||
  fail "the newest change log entry is not $version"
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
grep -m1 '<release ' "$metainfo" | grep -qF "version=\"$version\"" ||
  fail "the newest release of the metainfo is not $version"

# --- Debian's and freedesktop's validators ---------------------------------
appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 ||
  { cat "$scratch/appstream.log"; fail "appstreamcli validate"; }
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
# As root lintian adds a note that it would rather not be; its exit status
# and tags are what count.
lintian_status=0
lintian_tags=$(lintian --fail-on error,warning "$deb" 2>&1) || lintian_status=$?
grep -v 'running with root privileges' <<<"$lintian_tags" || true
((lintian_status == 0)) || fail "lintian reports errors or warnings"

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "tessaplex_${version}_${arch}.deb: all checks passed"
