# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Defects of the desktops the end-to-end tests run on, in what a window
shows and what the accessibility bus tells of it: known, read to their cause
and written up in docs/desktop-defects.md. Where the screen shows a client
area a column or a row smaller than the compositor gave the window, one of
these must explain it; the check then names it and judges the game on what
the game controls, the board laid out for the size it was given. Where Qt's
AT-SPI bridge gives screen extents in another unit than the screen's, the
unit is read from an object of Qt's own, and the game's objects are judged
in it."""

import re
import shutil
import subprocess


def version_of(argv):
    """The first dotted number a tool's --version prints, as a tuple; () if none."""
    if shutil.which(argv[0]) is None:
        return ()
    try:
        done = subprocess.run(argv, capture_output=True, text=True, timeout=10)
    except (OSError, subprocess.TimeoutExpired):
        return ()
    found = re.search(r"(\d+(?:\.\d+)+)", done.stdout + done.stderr)
    return tuple(int(p) for p in found.group(1).split(".")) if found else ()


def qt_wayland_version():
    """The version of Qt's Wayland client library that Debian installed."""
    return version_of(["dpkg-query", "-W", "-f=${Version}", "qt6-wayland"])


def qt_gui_version():
    """The version of Qt's GUI library, which holds its AT-SPI bridge (named
    libqt6gui6t64 in some releases)."""
    return version_of(["dpkg-query", "-W", "-f=${Version}\n", "libqt6gui6", "libqt6gui6t64"])


def dotted(version):
    return ".".join(str(p) for p in version) or "unknown"


def unsampled_column(given, shown):
    """The one buffer column a compositor leaves out when it samples a buffer of
    `given` columns nearest-neighbour into `shown` = given - 1 device pixels:
    pixel i shows column floor((i + 0.5) * given / shown)."""
    sampled = {int((i + 0.5) * given / shown) for i in range(shown)}
    missing = [c for c in range(given) if c not in sampled]
    return missing[0] if len(missing) == 1 else None


class Explanation:
    """A known defect as it shows here: its text for the test's output, and
    where the screen's pixels come from in the picture the program made."""

    def __init__(self, text, dropped_column=None):
        self.text = text
        # The buffer column the screen leaves out; the columns right of it show
        # one pixel to the left.
        self.dropped_column = dropped_column


def kwin_dropped_column(desktop, scale, given, shown):
    """kwin after Debian 13's 6.3 (seen with 6.7.4): at a fractional scale it
    asks for a logical width it cannot send whole and shows the buffer the
    program makes for the width it was sent one device pixel narrower,
    leaving out a column in the middle."""
    if desktop.name != "kwin" or scale == int(scale):
        return None
    if (shown[0], shown[1]) != (given[0] - 1, given[1]):
        return None
    version = version_of(["kwin_wayland", "--version"])
    if version and version < (6, 4):
        return None
    column = unsampled_column(given[0], shown[0])
    if column is None:
        return None
    return Explanation(
        "known defect of kwin %s at scale %s (docs/desktop-defects.md, kwin drops a column): "
        "the program's %d-pixel-wide picture is shown in %d device pixels without its column "
        "%d; the board is judged as laid out for %dx%d"
        % (dotted(version), scale, given[0], shown[0], column, given[0], given[1]),
        dropped_column=column)


def qt_decoration_last_row(desktop, scale, given, shown):
    """Qt 6.8's Wayland backing store with Qt's own window frame (mutter draws
    none): every repaint of the frame paints its bottom strip one logical row
    too high, over the client area's last row, which shows transparent until
    the program paints that row again."""
    if not desktop.name.startswith("mutter") or scale == int(scale):
        return None
    if (shown[0], shown[1]) != (given[0], given[1] - 1):
        return None
    version = qt_wayland_version()
    if version[:2] != (6, 8):
        return None
    return Explanation(
        "known defect of Qt %s's Wayland backing store under mutter %s at scale %s "
        "(docs/desktop-defects.md, Qt's frame covers the last row): the client area's last "
        "row, row %d, shows unpainted; the board is judged as laid out for %dx%d"
        % (dotted(version), dotted(version_of(["mutter", "--version"])), scale, given[1] - 1,
           given[0], given[1]))


KNOWN = (kwin_dropped_column, qt_decoration_last_row)

ATSPI_LOGICAL = "docs/desktop-defects.md, Qt's AT-SPI extents in logical pixels"


def atspi_extents_factor(scale, geometry, extents):
    """What takes the screen extents that AT-SPI gives of a program Qt scales
    by `scale` on X11 to the X screen's device pixels, judged by an object of
    Qt's own: the main window, whose extents must be its X `geometry` in
    device pixels or in logical ones. Qt's bridge (6.4 to 6.11 read) hands
    on QAccessibleInterface::rect(), which is in logical pixels, unconverted.
    Returns (the factor, the line that tells it, or None at scale 1), or None
    where the extents are in neither unit."""
    extents, geometry = tuple(extents), tuple(geometry)
    if scale == 1:
        return (1, None) if extents == geometry else None
    version = dotted(qt_gui_version())
    # A unit's rounding moves an edge by less than one of its pixels.
    if all(abs(e - g) <= 1 for e, g in zip(extents, geometry)):
        return 1, ("Qt %s's AT-SPI bridge gives the main window's extents %s at scale %s in "
                   "device pixels, its X geometry %s: the known defect (%s) is gone, and the "
                   "places are judged as they are" % (version, extents, scale, geometry,
                                                     ATSPI_LOGICAL))
    if all(abs(e * scale - g) < scale for e, g in zip(extents, geometry)):
        return scale, ("known defect of Qt %s's AT-SPI bridge at scale %s (%s): the main "
                       "window's extents %s are its X geometry %s in logical pixels; the "
                       "places' extents are judged times %s"
                       % (version, scale, ATSPI_LOGICAL, extents, geometry, scale))
    return None


def explain(desktop, scale, given, shown):
    """The known defect that explains a client area of `shown` device pixels
    where the compositor gave the window `given`, or None."""
    for defect in KNOWN:
        found = defect(desktop, scale, tuple(given), tuple(shown))
        if found is not None:
            return found
    return None
