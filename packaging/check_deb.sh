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
# The packager's KZ_MAINTAINER, and the home page only when the packager names
# one in KZ_HOMEPAGE: the project has no site.
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
expect_field Maintainer "$(cache KZ_MAINTAINER)"
homepage=$(cache KZ_HOMEPAGE)
[ "$(field Homepage)" = "$homepage" ] || fail "Homepage is '$(field Homepage)', KZ_HOMEPAGE is '$homepage'"
field Description | head -n 1 | grep -qx 'Vier op een rij tegen de computer' || fail "Description: $(field Description)"

dpkg-deb -x "$deb" "$out/root"
program=$out/root/usr/games/kolom-zet

# Depends: the two run-time needs the linker cannot see, plus what
# dpkg-shlibdeps found in the program: for each library the program links
# directly, the package on this system that holds it, whatever that package
# is called on this release (Debian 13 renamed many for the 64-bit time_t),
# and nothing else.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ *(.*$//' | sort -u)
owner() {  # the package holding a library file, with or without the /usr of a merged /usr
  local path=$1 candidate
  for candidate in "$path" "$(realpath "$path")" "/usr$path" "${path#/usr}"; do
    dpkg -S "$candidate" 2>/dev/null | sed -n '1s/[:,].*//p' | grep . && return
  done
  fail "no package holds $path"
}
libraries=$(ldd "$program")
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "the program links no shared library"
owners=$(while read -r soname; do
  path=$(awk -v s="$soname" '$1 == s && $2 == "=>" {print $3}' <<<"$libraries")
  [ -n "$path" ] || fail "ldd does not find $soname"
  owner "$path"
done <<<"$needed" | sort -u)
want=$(printf '%s\n' fonts-liberation qt6-qpa-plugins $owners | sort -u)
[ "$want" = "$depends" ] || fail "Depends is not the two run-time packages and the libraries' packages:
$(diff <(echo "$want") <(echo "$depends") || true)
Depends: $(field Depends)"

expected=(./usr/games/kolom-zet
          ./usr/share/man/man6/kolom-zet.6.gz
          ./usr/share/doc/kolom-zet/copyright
          ./usr/share/doc/kolom-zet/changelog.gz
          "./usr/share/applications/$id.desktop"
          "./usr/share/metainfo/$id.metainfo.xml")
# Without a home page, lintian's override for the validator's warning about
# it, where lintian has that tag.
if [ -z "$homepage" ] && grep -q '^KZ_LINTIAN_VALIDATION_TAG:FILEPATH=/' "$build/CMakeCache.txt"; then
  expected+=(./usr/share/lintian/overrides/kolom-zet)
fi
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

file -b "$program" | grep -q ', stripped' || fail "the program is not stripped: $(file -b "$program")"
if readelf -d "$program" | grep -Eq 'RPATH|RUNPATH'; then
  fail "the program carries a run path: $(readelf -d "$program" | grep -E 'RPATH|RUNPATH')"
fi
cmp -s "$out/root/usr/share/applications/$id.desktop" "$(dirname "$0")/$id.desktop" ||
  fail "the packaged desktop entry is not packaging/$id.desktop"
# Software centres show the newest release of the metainfo as the version.
grep -q "<release version=\"$(field Version)\"" "$out/root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no release $(field Version)"
# Lintian's override for the missing home page (kolom-zet.lintian-overrides)
# covers any failed validation of the metainfo, so the package's tree must
# pass the validator with nothing but that one issue accepted.
if [ -z "$homepage" ]; then
  "$(dirname "$0")/validate_metainfo.sh" validate-tree "$out/root" >"$out/appstream.log" 2>&1 ||
    fail "appstreamcli validate-tree on the package: $(cat "$out/appstream.log")"
fi
# Debian's own checks: not one error or warning.
lintian --fail-on error,warning "$deb" >"$out/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v 'running with root privileges' "$out/lintian.log")"
echo "package OK: $(basename "$deb"), Depends: $(field Depends)"
