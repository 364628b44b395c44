#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs a configured and built tree into a scratch prefix and checks what
# lands there: exactly the expected files, the icon sizes, the manual page,
# and that the desktop entry and the AppStream metainfo pass their validators.
# Also that a relative KZ_INSTALL_GAMESDIR given on the command line, as
# debian/rules gives it, stays below the prefix. (How Debian packs this tree
# is debhelper's to do and lintian's to check.)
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

gamesdir=$(sed -n 's/^KZ_INSTALL_GAMESDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
program=usr/$gamesdir/kolom-zet
expected=("$program"
          usr/share/man/man6/kolom-zet.6
          "usr/share/applications/$id.desktop"
          "usr/share/metainfo/$id.metainfo.xml")
homepage=$(sed -n 's/^KZ_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")
for s in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${s}x${s}/apps/$id.png"); done
want=$(printf '%s\n' "${expected[@]}" | sort)
got=$(cd "$root" && find . -not -type d | sed 's|^\./||' | sort)
[ "$want" = "$got" ] || fail "installed files differ from the expected set:
$(diff <(echo "$want") <(echo "$got") || true)"

[ -x "$root/$program" ] || fail "$program is not executable"
for s in "${sizes[@]}"; do
  png=$root/usr/share/icons/hicolor/${s}x${s}/apps/$id.png
  file -b "$png" | grep -q "^PNG image data, $s x $s," || fail "$png: $(file -b "$png")"
done

src=$(dirname "$0")
cmp -s "$root/usr/share/man/man6/kolom-zet.6" "$build/packaging/kolom-zet.6" ||
  fail "the installed manual page is not the build's packaging/kolom-zet.6"

# The manual page renders without a single warning from groff, and shows its
# name line and the keys.
page=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -P-cbou "$root/usr/share/man/man6/kolom-zet.6" 2>"$root/groff.err") ||
  fail "groff failed: $(cat "$root/groff.err")"
[ ! -s "$root/groff.err" ] || fail "groff warns on the manual page: $(cat "$root/groff.err")"
grep -q 'kolom-zet - four in a row against the computer' <<<"$page" || fail "the manual page has no NAME line"
for key in 'Left, Right' Down F2 F1 'Alt\+S, A'; do
  grep -Eq "^ +$key( |$)" <<<"$page" || fail "the manual page lists no key $key"
done

# The changelog, the manual page and the metainfo name the version the
# project builds (project() in CMakeLists.txt).
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
# debian/changelog is the release history; the package is native, so its
# version is the project's as it is.
version=$(dpkg-parsechangelog -l "$src/../debian/changelog" -S Version)
[ "$version" = "$project_version" ] ||
  fail "debian/changelog is at version $version, the project at $project_version"
grep -q "^Kolom-Zet $project_version " <<<"$page" ||
  fail "the manual page does not show version $project_version: $(tail -n 1 <<<"$page")"
grep -q "<release version=\"$project_version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no release $project_version"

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

# A relative install folder given on the command line stays relative, below
# whatever prefix the install is given (CMake makes a relative PATH cache
# entry absolute against the working folder). Configured alone, in a
# scratch folder, without the tests.
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
(cd "$root" && cmake -S "$source" -B games-build -DKZ_INSTALL_GAMESDIR=games -DBUILD_TESTING=OFF \
   >games-configure.log 2>&1) || fail "configuring with -DKZ_INSTALL_GAMESDIR=games: $(cat "$root/games-configure.log")"
grep -q '"${CMAKE_INSTALL_PREFIX}/games" TYPE EXECUTABLE' "$root/games-build/packaging/cmake_install.cmake" ||
  fail "-DKZ_INSTALL_GAMESDIR=games does not install the program to <prefix>/games: $(grep -m1 'TYPE EXECUTABLE' "$root/games-build/packaging/cmake_install.cmake")"
echo "install tree OK: ${#expected[@]} files"
