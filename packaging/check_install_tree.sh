#!/usr/bin/env bash
# Installs a configured and built tree into a scratch prefix and checks what
# lands there: exactly the expected files, the icon sizes, and that the
# desktop entry and the AppStream metainfo pass their validators.
# Usage: check_install_tree.sh <build dir>
set -euo pipefail
build=${1:?usage: check_install_tree.sh <build dir>}
id=nl.kolomzet.KolomZet
sizes=(32 48 64 128 256)

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

expected=(usr/bin/kolom-zet
          "usr/share/applications/$id.desktop"
          "usr/share/metainfo/$id.metainfo.xml")
for s in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${s}x${s}/apps/$id.png"); done
want=$(printf '%s\n' "${expected[@]}" | sort)
got=$(cd "$root" && find . -not -type d | sed 's|^\./||' | sort)
[ "$want" = "$got" ] || fail "installed files differ from the expected set:
$(diff <(echo "$want") <(echo "$got") || true)"

[ -x "$root/usr/bin/kolom-zet" ] || fail "usr/bin/kolom-zet is not executable"
for s in "${sizes[@]}"; do
  png=$root/usr/share/icons/hicolor/${s}x${s}/apps/$id.png
  file -b "$png" | grep -q "^PNG image data, $s x $s," || fail "$png: $(file -b "$png")"
done

desktop=$root/usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
# The entry must start what is installed and show the icon that is installed.
grep -qx 'Exec=kolom-zet' "$desktop" || fail "Exec is not kolom-zet"
grep -qx "Icon=$id" "$desktop" || fail "Icon is not $id"

appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
# The tree check also follows the launchable to the desktop entry.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
echo "install tree OK: ${#expected[@]} files"
