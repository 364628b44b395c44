#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# CTest's emulator for the Windows build's tests (tests/CMakeLists.txt):
#
#   tests/under_wine.sh BUILD PROGRAM [ARGS...]  runs a Windows program
#   tests/under_wine.sh BUILD start             only makes ready, as below
#   tests/under_wine.sh BUILD stop              ends the wineserver
#
# Wine runs in a prefix of its own, BUILD/wineprefix, made on first use, with
# the fonts of Debian's packages linked into BUILD/wine-fonts. One wineserver
# serves many programs: Wine's helper processes hold the output pipe of the
# program that started them until their wineserver ends, so a wineserver per
# program costs seconds each. Whoever finds none running starts it, and one
# wineboot, with their output going nowhere; without the boot the first
# program's start-up hangs. It ends a minute after its last program, or at
# "stop".
set -euo pipefail

build=$(realpath "${1:?usage: tests/under_wine.sh BUILD start | stop | PROGRAM [ARGS...]}")
shift
wine=/usr/lib/wine/wine64  # neither is on PATH
wineserver=/usr/lib/wine/wineserver64
for tool in "$wine" "$wineserver"; do
  [ -x "$tool" ] || { echo "under_wine.sh: $tool is missing (make deps-windows)" >&2; exit 1; }
done

export WINEPREFIX=$build/wineprefix
export WINEARCH=win64
# No dialogs offering Mono and Gecko, and none of Wine's debug channels.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
# Wine hands a Windows program WINEQT_X as QT_X, and no QT_ variable at all.
# The tests draw on the offscreen platform unless a test says otherwise, and
# it reads the font files of one folder, Qt's own unless told: Debian's.
export WINEQT_QPA_PLATFORM=${WINEQT_QPA_PLATFORM:-offscreen}
export WINEQT_QPA_FONTDIR=${WINEQT_QPA_FONTDIR:-Z:$build/wine-fonts}

if [ "${1:-}" = stop ]; then
  "$wineserver" -k 2>/dev/null || true
  exit 0
fi

# One caller at a time makes the prefix and starts the wineserver; CTest
# lists and runs several programs at once. The lock's descriptor is closed
# for what is started here: a wineserver holding it would hold the lock.
exec 9>"$build/wineprefix.lock"
flock 9
log=$build/wineprefix.log
if [ ! -f "$WINEPREFIX/.kolom-zet-ready" ]; then
  echo "under_wine.sh: making the Wine prefix $WINEPREFIX (log: $log)" >&2
  rm -rf "$WINEPREFIX"
  {
    "$wine" wineboot --init
    "$wineserver" -w
    # Wine's "MS Shell Dlg" falls back to a serif font; Windows' is a sans.
    for face in "MS Shell Dlg" "MS Shell Dlg 2"; do
      "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
        /v "$face" /d "Liberation Sans" /f
    done
    "$wineserver" -w
  } </dev/null >"$log" 2>&1 9>&- || { cat "$log" >&2; exit 1; }
  fonts=(/usr/share/fonts/truetype/liberation/*.ttf)
  [ -f "${fonts[0]}" ] || { echo "under_wine.sh: no Liberation fonts (make deps-windows)" >&2; exit 1; }
  mkdir -p "$build/wine-fonts"
  ln -sf "${fonts[@]}" "$build/wine-fonts/"
  touch "$WINEPREFIX/.kolom-zet-ready"
fi
# Status 2: a wineserver of this prefix runs already.
status=0
"$wineserver" -p60 </dev/null >/dev/null 2>&1 9>&- || status=$?
case $status in
  0) "$wine" wineboot </dev/null >>"$log" 2>&1 9>&- ;;
  2) ;;
  *) echo "under_wine.sh: wineserver failed ($status)" >&2; exit 1 ;;
esac
exec 9>&-

[ "${1:-}" = start ] && exit 0
exec "$wine" "$@"
