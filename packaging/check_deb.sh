#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package of a built tree into a scratch folder (the build
# folder's own package is left alone) and checks its control fields and its
# contents: exactly the expected files, owned by root, with sane modes, the
# program stripped and free of build-tree run paths, and lintian's verdict.
# Usage: check_deb.sh <build dir>
set -euo pipefail
build=${1:?usage: check_deb.sh <build dir>}
id=nl.kolomzet.KolomZet
sizes=(32 48 64 128 256)

# Without one of Debian's tools the check cannot be made: it skips (CTest's
# SKIP_RETURN_CODE 77) and says which tool.
for tool in cpack dpkg dpkg-deb file readelf lintian; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps)"; exit 77; }
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$out/cpack.log")"
deb=$out/kolom-zet_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$out")"

field() { dpkg-deb -f "$deb" "$1"; }
expect_field() { [ "$(field "$1")" = "$2" ] || fail "$1 is '$(field "$1")', not '$2'"; }
expect_field Package kolom-zet
expect_field Version "$version"
expect_field Section games
expect_field Architecture "$(dpkg --print-architecture)"
field Maintainer | grep -Eq '^[^<]+ <[^@> ]+@[^> ]+>$' || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
# The packager's KZ_MAINTAINER, and no home page: the project has no site.
expect_field Maintainer "$(sed -n 's/^KZ_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")"
[ -z "$(field Homepage)" ] || fail "the package names a home page: $(field Homepage)"
field Description | head -n 1 | grep -qx 'Vier op een rij tegen de computer' || fail "Description: $(field Description)"

# Depends: the two run-time needs the linker cannot see, plus what
# dpkg-shlibdeps found in the program (the C library and Qt's libraries).
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ *(.*$//')
for p in fonts-liberation qt6-qpa-plugins libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -qx "$p" <<<"$depends" || fail "Depends lacks $p: $(field Depends)"
done

expected=(./usr/games/kolom-zet
          ./usr/share/man/man6/kolom-zet.6.gz
          ./usr/share/doc/kolom-zet/copyright
          ./usr/share/doc/kolom-zet/changelog.gz
          "./usr/share/applications/$id.desktop"
          "./usr/share/metainfo/$id.metainfo.xml")
for s in "${sizes[@]}"; do expected+=("./usr/share/icons/hicolor/${s}x${s}/apps/$id.png"); done
listing=$(dpkg-deb -c "$deb")
want=$(printf '%s\n' "${expected[@]}" | sort)
got=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sort)
[ "$want" = "$got" ] || fail "package files differ from the expected set:
$(diff <(echo "$want") <(echo "$got") || true)"
while read -r mode owner _ _ _ path; do
  case $mode in
    d*) want_mode=drwxr-xr-x ;;
    *) [ "$path" = ./usr/games/kolom-zet ] && want_mode=-rwxr-xr-x || want_mode=-rw-r--r-- ;;
  esac
  [ "$mode" = "$want_mode" ] || fail "$path has mode $mode, not $want_mode"
  [ "$owner" = root/root ] || fail "$path is owned by $owner"
done <<<"$listing"

dpkg-deb -x "$deb" "$out/root"
program=$out/root/usr/games/kolom-zet
file -b "$program" | grep -q ', stripped' || fail "the program is not stripped: $(file -b "$program")"
if readelf -d "$program" | grep -Eq 'RPATH|RUNPATH'; then
  fail "the program carries a run path: $(readelf -d "$program" | grep -E 'RPATH|RUNPATH')"
fi
cmp -s "$out/root/usr/share/applications/$id.desktop" "$(dirname "$0")/$id.desktop" ||
  fail "the packaged desktop entry is not packaging/$id.desktop"
# Software centres show the newest release of the metainfo as the version.
grep -q "<release version=\"$(field Version)\"" "$out/root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no release $(field Version)"
# Debian's own checks: not one error or warning.
lintian --fail-on error,warning "$deb" >"$out/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v 'running with root privileges' "$out/lintian.log")"
echo "package OK: $(basename "$deb"), Depends: $(field Depends)"
