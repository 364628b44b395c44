#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs a configured and built tree into a scratch prefix and checks what
# lands there: exactly the expected files, the icon sizes, the manual page and
# the Debian documents, and that the desktop entry and the AppStream metainfo
# pass their validators.
# Usage: check_install_tree.sh <build dir>
set -euo pipefail
build=${1:?usage: check_install_tree.sh <build dir>}
id=nl.kolomzet.KolomZet
sizes=(32 48 64 128 256)

# Without one of these tools the check cannot be made: it skips (CTest's
# SKIP_RETURN_CODE 77) and says which tool.
for tool in file groff dpkg-parsechangelog desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps)"; exit 77; }
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

expected=(usr/games/kolom-zet
          usr/share/man/man6/kolom-zet.6.gz
          usr/share/doc/kolom-zet/copyright
          usr/share/doc/kolom-zet/changelog.gz
          "usr/share/applications/$id.desktop"
          "usr/share/metainfo/$id.metainfo.xml")
homepage=$(sed -n 's/^KZ_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")
# Without a home page, lintian's override for the validator's warning about
# it, where lintian has that tag.
if [ -z "$homepage" ] && grep -q '^KZ_LINTIAN_VALIDATION_TAG:FILEPATH=/' "$build/CMakeCache.txt"; then
  expected+=(usr/share/lintian/overrides/kolom-zet)
fi
for s in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${s}x${s}/apps/$id.png"); done
want=$(printf '%s\n' "${expected[@]}" | sort)
got=$(cd "$root" && find . -not -type d | sed 's|^\./||' | sort)
[ "$want" = "$got" ] || fail "installed files differ from the expected set:
$(diff <(echo "$want") <(echo "$got") || true)"

[ -x "$root/usr/games/kolom-zet" ] || fail "usr/games/kolom-zet is not executable"
for s in "${sizes[@]}"; do
  png=$root/usr/share/icons/hicolor/${s}x${s}/apps/$id.png
  file -b "$png" | grep -q "^PNG image data, $s x $s," || fail "$png: $(file -b "$png")"
done

# Both are gzip -9n: no file name and no time stamp in the header, so a
# rebuild gives the same bytes.
src=$(dirname "$0")
for gz in usr/share/man/man6/kolom-zet.6.gz usr/share/doc/kolom-zet/changelog.gz; do
  kind=$(file -b "$root/$gz")
  grep -q '^gzip compressed data, max compression, from Unix' <<<"$kind" || fail "$gz: $kind"
  if grep -Eq 'was "|last modified' <<<"$kind"; then fail "$gz keeps a name or time: $kind"; fi
done
cmp -s <(zcat "$root/usr/share/man/man6/kolom-zet.6.gz") "$build/packaging/kolom-zet.6" ||
  fail "the installed manual page is not the build's packaging/kolom-zet.6"
cmp -s <(zcat "$root/usr/share/doc/kolom-zet/changelog.gz") "$src/changelog" ||
  fail "the installed changelog is not packaging/changelog"
cmp -s "$root/usr/share/doc/kolom-zet/copyright" "$src/copyright" ||
  fail "the installed copyright file is not packaging/copyright"

# The manual page renders without a single warning from groff, and shows its
# name line and the keys.
page=$(zcat "$root/usr/share/man/man6/kolom-zet.6.gz" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -P-cbou 2>"$root/groff.err") ||
  fail "groff failed: $(cat "$root/groff.err")"
[ ! -s "$root/groff.err" ] || fail "groff warns on the manual page: $(cat "$root/groff.err")"
grep -q 'kolom-zet - four in a row against the computer' <<<"$page" || fail "the manual page has no NAME line"
for key in 'Left, Right' Down F2 F1 'Alt\+S, A'; do
  grep -Eq "^ +$key( |$)" <<<"$page" || fail "the manual page lists no key $key"
done

# The changelog, the manual page and the metainfo name the version the
# project builds (project() in CMakeLists.txt).
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
version=$(dpkg-parsechangelog -l "$src/changelog" -S Version)
[ "$version" = "$project_version" ] ||
  fail "packaging/changelog is at version $version, the project at $project_version"
grep -q "^Kolom-Zet $project_version " <<<"$page" ||
  fail "the manual page does not show version $project_version: $(tail -n 1 <<<"$page")"
grep -q "<release version=\"$project_version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no release $project_version"
# A machine-readable copyright file (DEP-5) covering every file.
head -n 1 "$src/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "packaging/copyright is not in the machine-readable format"
grep -qx 'Files: \*' "$src/copyright" || fail "packaging/copyright has no Files: * paragraph"

desktop=$root/usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
# The entry must start what is installed and show the icon that is installed.
# It names the program, not its folder: /usr/games is on a user's PATH.
grep -qx 'Exec=kolom-zet' "$desktop" || fail "Exec is not kolom-zet"
grep -qx "Icon=$id" "$desktop" || fail "Icon is not $id"

metainfo=$root/usr/share/metainfo/$id.metainfo.xml
if [ -n "$homepage" ]; then
  grep -qxF "  <url type=\"homepage\">${homepage//&/&amp;}</url>" "$metainfo" || fail "the metainfo does not name the home page $homepage"
elif grep -q '<url type="homepage">' "$metainfo"; then
  fail "the metainfo names a home page, KZ_HOMEPAGE names none"
fi
"$src/validate_metainfo.sh" validate "$metainfo" || fail "appstreamcli validate"
# The tree check also follows the launchable to the desktop entry.
"$src/validate_metainfo.sh" validate-tree "$root" || fail "appstreamcli validate-tree"
echo "install tree OK: ${#expected[@]} files"
