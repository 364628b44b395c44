#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""End-to-end smoke test of the real kolom-zet program on a real desktop.

Starts a private desktop (--desktop: a bare Xvfb, Xvfb with the openbox
window manager, or the headless sway Wayland compositor; desktops.py holds
their drivers), runs the program on it, drives it with real key events and
reads the result back from screenshots of the screen. The pixels it looks at
come from the board layout the program uses, computed here for the client
size found on the screen. The scenario is the same on every desktop; what
only some desktops have (frames and a focus policy, a scale of their own) is
tried where it exists.

Exit status 0 when every step passes; 1 at the first failing step, after
printing what was expected where, what was seen, and the path of a PNG of the
screen that showed it; 77, the test skipped, when a tool it needs is missing.
Run it with the system python3: the pictures are read and written with PIL
(python3-pil), and the GNOME and Plasma drivers use python3-gi.
"""

import argparse
import atexit
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import desktop_defects  # noqa: E402
import desktops  # noqa: E402
from desktops import DESKTOPS  # noqa: E402
from desktop_kwin import KWin, Unavailable  # noqa: E402
from desktop_mutter import Mutter, MutterLogical  # noqa: E402
from desktop_wine import UNINSTALL_KEY, WineDesktop  # noqa: E402
from scenario import COLS, POLL, ROWS, WAIT, Failure, lowest_free  # noqa: E402

DESKTOPS = dict(DESKTOPS, **{d.name: d for d in (Mutter, MutterLogical, KWin, WineDesktop)})

INITIAL_CLIENT = (614, 486)
RESIZED_WINDOW = (800, 600)
ABOUT_SIZE = (403, 244)
# A title bar needs this much room for "Kolom-Zet" whole.
MESSAGE_BOX_MIN_WIDTH = 240

COLOUR_NAMES = {
    (0x00, 0xFF, 0x00): "green",
    (0x00, 0x00, 0xFF): "blue",
    (0xFF, 0xFF, 0xFF): "white",
    (0xFF, 0x00, 0x00): "red",
    (0xFF, 0xFF, 0x00): "yellow",
    (0xFF, 0x00, 0xFF): "magenta",
    (0x00, 0x00, 0x00): "black",
    (0xFF, 0x80, 0x00): "orange",
}


def colour_name(rgb):
    return COLOUR_NAMES.get(rgb, "rgb(%d,%d,%d)" % rgb)


# ---------------------------------------------------------------- board layout


def nearest(v):
    # round() on a float rounds half to even, as the program does.
    return int(round(v))


def board_edges(w, h):
    """The board's left, top, right and bottom for a drawing surface of w x h pixels."""
    return (nearest(w / 61), nearest((59 / 61 / (ROWS + 1) + 1 / 61) * h),
            nearest(w * 60 / 61), nearest(h * 60 / 61))


def board_layout(w, h):
    """Hole radius and centres for a drawing surface of w x h pixels.

    centres[(col, row)] = (x, y), row 1 at the bottom; row ROWS + 1 holds the
    selector places above the board.
    """
    left, top, right, bottom = board_edges(w, h)
    width = right - left
    height = bottom - top
    gap = nearest(width / 61)
    by_width = nearest(width / COLS / 2 - gap)
    by_height = nearest(height / ROWS / 2 - gap)
    radius = by_width if by_width < by_height else by_height
    centres = {}
    for i in range(1, ROWS + 1):  # screen rows, from the top
        for j in range(1, COLS + 1):
            x = left + (2 * j - 1) * (by_width + gap)
            y = top + (2 * i - 1) * (by_height + gap)
            centres[(j, ROWS - i + 1)] = (x, y)
    for j in range(1, COLS + 1):
        x, y = centres[(j, ROWS)]
        centres[(j, ROWS + 1)] = (x, y - 2 * (radius + gap))
    return radius, centres


# The driver judges the program with its own copy of the formulas, so that
# copy must be right: a 600 x 480 surface has known centres.
_radius, _centres = board_layout(600, 480)
assert _radius == 23 and _centres[(1, 1)] == (51, 437) and _centres[(7, 6)] == (543, 107)
assert _centres[(4, ROWS + 1)] == (297, 41)


# ---------------------------------------------------------------- the board on screen


def client_top(shot, geometry):
    """Rows of the window above its client area: those above the first all-green row."""
    x, y, w, h = geometry
    for dy in range(0, min(h, 100)):
        if all(shot.pixel(x + dx, y + dy) == (0, 255, 0) for dx in range(w)):
            return dy
    raise Failure("no row of pure green in the top 100 rows of the window at %s" % (geometry,),
                  shot)


def shown_client(shot, geometry):
    """The client area (x, y, width, height) as the screen shows it: the green
    rectangle below the menu bar, measured from the middle of the window the
    compositor places at `geometry`, which at a fractional scale may be a
    pixel off what it shows."""
    x, y, w, h = geometry

    def green(px, py):
        return 0 <= px < shot.width and 0 <= py < shot.height and \
            shot.pixel(px, py) == (0, 255, 0)

    for top in range(max(0, y - 2), y + min(h, 100)):
        if all(green(px, top) for px in range(x + 2, x + w - 2)):
            break
    else:
        raise Failure("no row of pure green in the top 100 rows of the window at %s"
                      % (geometry,), shot)
    left = right = x + w // 2
    while green(left - 1, top):
        left -= 1
    while green(right, top):
        right += 1
    # The client area's first columns are green from top to bottom.
    bottom = top
    while green(left, bottom):
        bottom += 1
    return left, top, right - left, bottom - top


class View:
    """Where the board of the main window lies on the screen: below the menu bar
    of the window at `geometry`, or at `client` as measured on the screen. The
    board is laid out for the client area's size, or for `laid_out`, the size
    the program was given, where a known defect of the desktop shows less of
    it: then the screen leaves out the picture's `dropped_column`."""

    def __init__(self, shot, geometry, client=None, laid_out=None, dropped_column=None):
        x, y, w, h = geometry
        self.geometry = geometry
        if client is None:
            self.menu_height = client_top(shot, geometry)
            client = (x, y + self.menu_height, w, h - self.menu_height)
        else:
            self.menu_height = client[1] - y
        self.client = client
        self.laid_out = tuple(laid_out or client[2:])
        self.dropped_column = dropped_column
        self.radius, self.centres = board_layout(*self.laid_out)

    def screen(self, x, y):
        """The screen pixel showing the picture's pixel (x, y)."""
        if self.dropped_column is not None and x > self.dropped_column:
            x -= 1
        return self.client[0] + x, self.client[1] + y

    def at(self, col, row):
        return self.screen(*self.centres[(col, row)])

    def disc_colour(self, shot, col, row, reach):
        """The disc's colour when the centre and the points reach and reach/2 away
        from it, in four directions, all agree; otherwise 'mixed' and what was seen."""
        x, y = self.at(col, row)
        points = [(x, y)]
        for d in sorted({max(1, reach // 2), reach}):
            points += [(x - d, y), (x + d, y), (x, y - d), (x, y + d)]
        seen = {colour_name(shot.pixel(px, py)) for px, py in points}
        if len(seen) == 1:
            return seen.pop()
        return "mixed " + "/".join(sorted(seen))

    def board(self, shot):
        # Inside the black outline: the edge is not part of the piece.
        return {(c, r): self.disc_colour(shot, c, r, self.radius - 4)
                for c in range(1, COLS + 1) for r in range(1, ROWS + 1)}

    def pieces(self, shot):
        return {cell: colour for cell, colour in self.board(shot).items() if colour != "white"}

    def selector_complaints(self, shot, selector_col):
        complaints = []
        for c in range(1, COLS + 1):
            if c == selector_col:
                want, seen = "red", self.disc_colour(shot, c, ROWS + 1, self.radius - 4)
            else:
                # Outline included: an erased disc leaves no black behind.
                want, seen = "green", self.disc_colour(shot, c, ROWS + 1, self.radius)
            if seen != want:
                complaints.append("selector place above column %d at screen %s: expected %s, saw %s"
                                  % (c, self.at(c, ROWS + 1), want, seen))
        return complaints

    def board_complaints(self, shot, pieces, selector_col):
        """Differences from the expected screen: the cells of pieces in their colours,
        every other hole white, the selector disc above selector_col only."""
        complaints = []
        for (c, r), seen in sorted(self.board(shot).items()):
            want = pieces.get((c, r), "white")
            if seen != want:
                complaints.append("hole (%d,%d) at screen %s: expected %s, saw %s"
                                  % (c, r, self.at(c, r), want, seen))
        return complaints + self.selector_complaints(shot, selector_col)

    def describe(self):
        x, y, w, h = self.client
        laid_out = "" if self.laid_out == (w, h) else ", laid out for %dx%d" % self.laid_out
        return "client %dx%d at (%d, %d)%s, menu bar %d px" % (w, h, x, y, laid_out,
                                                                self.menu_height)


def landing_cells(pieces):
    """The cells a piece dropped now could land in: the lowest free one of each column."""
    return {(c, lowest_free(pieces, c)) for c in range(1, COLS + 1) if lowest_free(pieces, c)}


def drop_complaints(view, shot, before, human_col, selector_col):
    """Differences from `before` plus one red piece dropped into human_col and one yellow
    reply in a cell where a piece could land after it."""
    seen = view.board(shot)
    pieces = view.pieces(shot)
    red_cell = (human_col, lowest_free(before, human_col))
    complaints = []
    for cell, colour in sorted(before.items()):
        if pieces.get(cell) != colour:
            complaints.append("earlier %s piece at %s now shows %s" % (colour, cell, seen[cell]))
    if pieces.get(red_cell) != "red":
        complaints.append("red piece expected at %s (screen %s), saw %s"
                          % (red_cell, view.at(*red_cell), seen[red_cell]))
    for name in ("red", "yellow"):
        want = sum(1 for colour in before.values() if colour == name) + 1
        have = sum(1 for colour in pieces.values() if colour == name)
        if have != want:
            complaints.append("expected %d %s holes, saw %d" % (want, name, have))
        if name == "red" and have > want:
            complaints.append("more than one red drop: an auto-repeated Down release was "
                              "handled as a real release")
    after_red = dict(before)
    after_red[red_cell] = "red"
    for cell, colour in sorted(pieces.items()):
        if cell in after_red:
            continue
        if colour != "yellow":
            complaints.append("hole %s shows %s, expected white" % (cell, colour))
        elif cell not in landing_cells(after_red):
            complaints.append("yellow piece at %s is neither on the bottom row nor on top of "
                              "a column" % (cell,))
    return complaints + view.selector_complaints(shot, selector_col)


# ---------------------------------------------------------------- waiting for the screen


def wait_for_screen(d, look, what, timeout=WAIT):
    """Takes screenshots until look(shot) has no complaints; returns that shot.

    look returns a list of complaints, empty when the screen is as expected;
    a timeout tells those of the last screenshot.
    """
    last = []

    def shown():
        shot = d.screenshot()
        last[:] = look(shot)
        return None if last else shot

    return d.wait_for(shown, lambda: "%s, not seen within %.1f s:\n  %s"
                      % (what, timeout, "\n  ".join(last)), timeout)


def main_window_view(d, wid, width, height=None):
    """The board's place once the window has the given size and its client area shows."""
    seen = {}

    def view():
        geometry = seen["geometry"] = d.geometry(wid)
        x, y, w, h = geometry
        if w != width or height not in (None, h):
            seen["why"] = None
            return None
        shot = d.screenshot()
        if x < 0 or y < 0 or x + w > shot.width or y + h > shot.height:
            raise Failure("window %s does not lie on the %dx%d screen"
                          % (geometry, shot.width, shot.height), shot)
        try:
            return View(shot, geometry)
        except Failure as failure:
            seen["why"] = str(failure)  # no client area shows yet
            return None

    return d.wait_for(view, lambda: seen.get("why") or
                      "window geometry (x, y, width, height) %s, expected size %sx%s"
                      % (seen["geometry"], width, height or "any"))


def about_complaints(shot, geometry):
    """The gradient along the top and bottom edges, clear of the labels: the first line,
    the brown stop at x = 80, dark blue from x = 170 on."""
    ax, ay = geometry[0], geometry[1]
    expect = []
    for y in (4, ABOUT_SIZE[1] - 6):
        expect += [(0, y, (253, 127, 0)), (80, y, (120, 56, 29))]
        expect += [(x, y, (49, 49, 125)) for x in range(170, ABOUT_SIZE[0], 29)]
    complaints = []
    for x, y, want in expect:
        seen = shot.pixel(ax + x, ay + y)
        if any(abs(a - b) > 2 for a, b in zip(seen, want)):
            complaints.append("About dialog pixel (%d,%d): expected about rgb%s, saw rgb%s"
                              % (x, y, want, seen))
    return complaints


def blocky_complaints(view, shot):
    """A board painted at half the device resolution and scaled up shows every
    pixel as a 2 x 2 block: then no block aligned to the client area mixes
    colours. A board painted in device pixels has outlines that step by one."""
    x0, y0 = view.client[0], view.client[1]
    cx, cy = view.at(1, 1)
    r = view.radius + 2
    mixed = 0
    for y in range((cy - r - y0) // 2 * 2, cy + r - y0, 2):
        for x in range((cx - r - x0) // 2 * 2, cx + r - x0, 2):
            block = {shot.pixel(x0 + x + dx, y0 + y + dy) for dx in (0, 1) for dy in (0, 1)}
            mixed += len(block) > 1
    if mixed == 0:
        return ["the outline of hole (1,1) around screen %s is drawn in 2 x 2 blocks: the "
                "picture was scaled up, not painted at the new scale" % ((cx, cy),)]
    return []


def centring_complaints(frame, area):
    """The frame's centre on the area's, to half a pixel for odd sizes."""
    fx, fy, fw, fh = frame
    ax, ay, aw, ah = area
    dx, dy = (2 * fx + fw) - (2 * ax + aw), (2 * fy + fh) - (2 * ay + ah)
    if abs(dx) > 1 or abs(dy) > 1:
        return ["the window with its frame %s is off the centre of the available area %s by "
                "(%.1f, %.1f)" % (frame, area, dx / 2, dy / 2)]
    return []


def title_text_width(shot, frame, client_top):
    """The width of the title's text in a focused window's title bar: the run of
    light text pixels around the middle of the bar, apart from the icon on the
    left and the buttons on the right by more than a letter's gap."""
    fx, fy, fw, _ = frame
    columns = [x for x in range(fx, fx + fw)
               if any(min(shot.pixel(x, y)) >= 220 for y in range(fy + 1, client_top - 1))]
    runs = []
    for x in columns:
        if runs and x - runs[-1][1] <= 5:
            runs[-1][1] = x
        else:
            runs.append([x, x])
    middle = fx + fw // 2
    if not runs:
        return 0
    left, right = min(runs, key=lambda r: 0 if r[0] <= middle <= r[1] else
                      min(abs(r[0] - middle), abs(r[1] - middle)))
    return right - left + 1


def title_complaints(d, shot, box, title):
    """A title cut short shows fewer letters: its text is narrower than the same
    title on the main window, measured at the start while that had the focus.
    "Kolom-zet" has a small z, a pixel or two narrower than the capital."""
    frame = d.frame_geometry(box)
    seen = title_text_width(shot, frame, d.geometry(box)[1])
    want = d.main_title_width - (0 if title == "Kolom-Zet" else 3)
    if seen < want:
        return ["the title bar of the outcome box shows %d px of title text, the main "
                "window's %r %d px: the title is cut short (box frame %s)"
                % (seen, "Kolom-Zet", d.main_title_width, frame)]
    return []


# ---------------------------------------------------------------- the steps


def check_centred(d, wid):
    frame, area = d.frame_geometry(wid), d.work_area()
    complaints = centring_complaints(frame, area)
    if complaints:
        raise Failure(complaints[0], d.screenshot())
    said = ""
    if d.window_manager:
        d.main_title_width = title_text_width(d.screenshot(), frame, d.geometry(wid)[1])
        if d.main_title_width < 30:
            raise Failure("found no title text on the main window's title bar (%d px)"
                          % d.main_title_width, d.last_shot)
        said = "; its title text is %d px wide" % d.main_title_width
    print("ok   centred: the window with its frame %s in the available area %s%s"
          % (frame, area, said))


def minimise_and_restore(d, wid, view, pieces, selector_col):
    """Back from its icon, the board shows exactly what it showed before."""
    before = wait_for_screen(d, lambda shot: view.board_complaints(shot, pieces, selector_col),
                             "the board before minimising")
    x, y, w, h = view.client
    picture = before.region(x, y, w, h)
    d.minimise(wid)
    d.wait_for(lambda: not d.is_visible(wid), "the window still shows %.0f s after it was "
               "minimised" % WAIT)
    d.restore(wid)
    d.wait_for(lambda: d.is_visible(wid), "the window did not come back from its icon")
    d.focus(wid)
    # The manager may place the window again a moment after it is mapped.
    d.wait_for(lambda: d.geometry(wid) == view.geometry,
               lambda: "restored at %s, minimised at %s" % (d.geometry(wid), view.geometry))
    wait_for_screen(d, lambda shot: [] if shot.region(x, y, w, h) == picture else
                    ["the client area differs from the one before minimising"],
                    "after minimise and restore: the board exactly as before")
    print("ok   minimise and restore: the client area shows the same %dx%d pixels, "
          "and has the focus again" % (w, h))


def foreign_colours(view, shot):
    """The colours in the client area that the game never paints, with their
    counts: a picture resampled by someone else blends them."""
    x, y, w, h = view.client
    counts = {}
    area = shot.region(x, y, w, h)
    for o in range(0, len(area), 3):
        rgb = area[o:o + 3]
        counts[rgb] = counts.get(rgb, 0) + 1
    return {tuple(rgb): n for rgb, n in counts.items() if tuple(rgb) not in COLOUR_NAMES}


def foreign_complaints(view, shot):
    foreign = foreign_colours(view, shot)
    if not foreign:
        return []
    worst = sorted(foreign.items(), key=lambda kv: -kv[1])[:5]
    return ["the client area %dx%d shows %d colours the game never paints, in %d pixels "
            "(most: %s): the picture was resampled, not painted at the device size"
            % (view.client[2], view.client[3], len(foreign), sum(foreign.values()),
               ", ".join("rgb%s x%d" % kv for kv in worst))]


def sharp_complaints(view, shot, scale):
    """At a whole scale above 1: no 2 x 2 blocks, and only the game's own colours."""
    if scale == 1:
        return foreign_complaints(view, shot)
    complaints = blocky_complaints(view, shot)
    if scale == int(scale):
        complaints += foreign_complaints(view, shot)
    return complaints


def scaled_client(scale):
    return (int(INITIAL_CLIENT[0] * scale), int(INITIAL_CLIENT[1] * scale))


def scaled_main_window(d, scale):
    """The main window and its board once its client area has the size of the
    scale; a failure names the size and the colours the screen shows instead."""
    width, height = scaled_client(scale)
    # The program may replace its window for the new scale a moment after the
    # output changed: a window that goes away meanwhile is looked for again.
    deadline = time.monotonic() + WAIT
    while True:
        wid = d.find_window("^Kolom-Zet$", "main window")
        try:
            d.focus(wid)
            view = main_window_view(d, wid, width)
        except Failure as failure:
            # A window on its way out may still be listed a moment, untitled.
            leaving = getattr(d, "knows_titles", True) and not d.title(wid)
            if wid in d.app_windows() and not leaving:
                raise Failure("%s; %s" % (failure, seen_instead(d, wid)), d.last_shot)
            if time.monotonic() > deadline:
                raise
            print("     the main window %s was replaced at scale %s; looking again" % (wid, scale))
            continue
        if view.client[2:] == (width, height):
            return wid, view
        if time.monotonic() > deadline:
            raise Failure("at scale %s the client area is %dx%d device pixels, expected %dx%d; %s"
                          % ((scale,) + view.client[2:] + (width, height, seen_instead(d, wid))),
                          d.last_shot)
        time.sleep(POLL)  # a window being replaced may show its menu bar alone a moment


def seen_instead(d, wid):
    """What the client area shows: its size and its colours."""
    shot = d.screenshot()
    try:
        view = View(shot, d.geometry(wid))
    except Failure as failure:
        return "no client area found (%s)" % failure
    foreign = foreign_colours(view, shot)
    return "the screen shows a client area of %dx%d with %d colours the game never paints" \
        % (view.client[2], view.client[3], len(foreign))


def rescale(d, pieces, selector_col, scale):
    """Returns the main window, which may be a new one of the same program, and the board."""
    d.set_scale(scale)
    wid, view = scaled_main_window(d, scale)

    def look(shot):
        return view.board_complaints(shot, pieces, selector_col) + \
            sharp_complaints(view, shot, scale)

    wait_for_screen(d, look, "after the output's scale went to %s (%s): the board painted at "
               "the new device size, pieces kept" % (scale, view.describe()))
    print("ok   scale %s: %s, pieces kept, selector above column %d, no colour the game "
          "never paints%s" % (scale, view.describe(), selector_col,
                              ", outlines in single device pixels" if scale != 1 else ""))
    return wid, view


def select_column(d, view, pieces, current, col):
    while current != col:
        step = 1 if col > current else -1
        d.press("Right" if step > 0 else "Left")
        current += step
        wait_for_screen(d, lambda shot: view.board_complaints(shot, pieces, current),
                        "the selector above column %d" % current)
    return current


def play_to_the_end(d, wid, view, selector_col):
    """From an empty board, drops until the game ends, whichever way: the computer
    moves at random. Returns the outcome box, still open."""
    pieces = {}
    before_windows = d.app_windows()
    for move in range(1, ROWS * COLS // 2 + 1):
        col = next(c for c in list(range(selector_col, COLS + 1)) + list(range(1, selector_col))
                   if lowest_free(pieces, c))
        selector_col = select_column(d, view, pieces, selector_col, col)
        d.press("Down")
        outcome = {}

        def look(shot):
            new = d.app_windows() - before_windows - {wid}
            if new:
                outcome["box"] = new.pop()
                return []
            complaints = drop_complaints(view, shot, pieces, col, selector_col)
            if not complaints and len(view.pieces(shot)) == ROWS * COLS:
                complaints = ["the board is full: a box must follow"]
            return complaints

        shot = wait_for_screen(d, look, "after drop %d in column %d: one red and one yellow more, "
                               "or a box with the outcome" % (move, col))
        if "box" in outcome:
            return outcome["box"], move
        pieces = view.pieces(shot)
    raise Failure("no outcome after %d drops" % (ROWS * COLS // 2), d.last_shot)


def check_outcome_box(d, wid, view, box, moves, box_screenshot):
    if getattr(d, "knows_titles", True):
        title = d.wait_for(lambda: d.title(box), "the outcome box has no title")
        if title not in ("Kolom-Zet", "Kolom-zet"):
            raise Failure("the outcome box is titled %r" % title, d.last_shot)
    else:
        title = "(its title unknown on %s)" % d.name
    d.focus(box)
    x, y, w, h = d.geometry(box)
    if w < MESSAGE_BOX_MIN_WIDTH:
        raise Failure("the outcome box is %d px wide, less than the %d a title bar needs for "
                      "%r" % (w, MESSAGE_BOX_MIN_WIDTH, title), d.screenshot())
    said = "the box %r, %dx%d, after %d drops, took the focus" % (title, w, h, moves)
    if d.window_manager:
        frame = d.frame_geometry(box)
        shot = d.screenshot()
        complaints = title_complaints(d, shot, box, title)
        if box_screenshot:
            shot.save_png(box_screenshot, *frame)
            said += "; saved to %s" % box_screenshot
        if complaints:
            raise Failure("\n  ".join(complaints), shot)
        said += "; its title bar shows the title whole (%d px of text)" % title_text_width(shot, frame, y)
    d.press("Return")
    d.wait_for(lambda: not d.is_visible(box), "the outcome box still shows %.0f s after "
               "Return" % WAIT)
    d.focus(wid)
    d.press("F2")
    wait_for_screen(d, lambda shot: view.board_complaints(shot, {}, 1),
                    "after the box closed, F2: an empty board with the selector above column 1")
    print("ok   7 outcome: %s; Return closed it and the main window took F2" % said)


def first_drop(d, view, col, report):
    """Down on an empty board with the selector above col: red at (col, 1) and
    one yellow reply. Returns the pieces; `report` takes the reply's cells."""
    d.press("Down")
    shot = wait_for_screen(d, lambda shot: drop_complaints(view, shot, {}, col, col),
                           "after Down at column %d: red at (%d,1) and one yellow reply"
                           % (col, col))
    pieces = view.pieces(shot)
    print("ok   " + report % [cell for cell, colour in pieces.items() if colour == "yellow"])
    return pieces


def new_game(d, view, label):
    """F2: an empty board, the selector above column 1."""
    d.press("F2")
    wait_for_screen(d, lambda shot: view.board_complaints(shot, {}, 1),
                    "after F2: an empty board with the selector above column 1")
    print("ok   %s: an empty board, selector above column 1" % label)


def open_about(d):
    """F1: the About dialog at its size, with its gradient; its window and
    geometry."""
    d.press("F1")
    about = d.find_window("^About Kolom-Zet$", "About dialog", timeout=WAIT)
    geometry = d.geometry(about)
    if geometry[2:] != ABOUT_SIZE:
        raise Failure("About dialog is %dx%d, expected %dx%d" % (geometry[2:] + ABOUT_SIZE))
    wait_for_screen(d, lambda shot: about_complaints(shot, geometry),
                    "the About dialog's gradient: orange at the left edge, dark blue on the right")
    return about, geometry


def run_steps(d, binary, screenshot_path, box_screenshot):
    d.start()
    d.start_app(binary)
    wid = d.find_window("^Kolom-Zet$", "main window")
    d.focus(wid)

    d.step = "start"
    view = main_window_view(d, wid, INITIAL_CLIENT[0])
    if view.client[2:] != INITIAL_CLIENT:
        raise Failure("client area is %dx%d, expected %dx%d (%s)"
                      % (view.client[2:] + INITIAL_CLIENT + (view.describe(),)), d.last_shot)
    wait_for_screen(d, lambda shot: view.board_complaints(shot, {}, 1),
                    "an empty board with the selector above column 1")
    print("ok   start: %s, empty board, selector above column 1" % view.describe())
    if d.places_windows:
        d.step = "centred"
        check_centred(d, wid)

    d.step = "1 selector"
    d.press("Right")
    d.press("Right")
    wait_for_screen(d, lambda shot: view.board_complaints(shot, {}, 3),
                    "after Right, Right: the selector above column 3 only")
    print("ok   1 selector: Right twice puts it above column 3; columns 1 and 2 are green")

    d.step = "2 drop"
    pieces = first_drop(d, view, 3, "2 drop: red at (3,1), yellow reply at %s")

    # Holding Down proves something only if held keys repeat on this desktop:
    # a held Right walks the selector all the way to the last column.
    d.step = "3 held Right"
    d.hold("Right", 1.0)
    wait_for_screen(d, lambda shot: view.board_complaints(shot, pieces, COLS),
                    "after holding Right for 1 s: the selector above column %d, the board "
                    "unchanged" % COLS)
    print("ok   3 held Right repeats: the selector walked to column %d" % COLS)

    d.step = "3 held Down"
    d.hold("Down", 1.3)
    # Key events are handled in order: once the selector has moved on, every
    # event of the held Down has been handled, so the count below is final.
    d.hold("Left", 1.0)
    shot = wait_for_screen(d, lambda shot: drop_complaints(view, shot, pieces, COLS, 1),
                           "after holding Down for 1.3 s at column %d, then Left for 1 s: exactly "
                           "one more red and one more yellow, the selector back above column 1"
                           % COLS)
    pieces = view.pieces(shot)
    print("ok   3 held Down: one drop and one reply; held Left walked back to column 1; "
          "pieces %s" % sorted(pieces.items()))
    if screenshot_path:
        shot.save_png(screenshot_path, *view.geometry)
        print("     the window mid-game saved to %s" % screenshot_path)

    if d.window_manager:
        d.step = "minimise"
        minimise_and_restore(d, wid, view, pieces, 1)

    if d.can_rescale and getattr(d, "scale_in_smoke", True):
        d.step = "scale 2"
        rescale(d, pieces, 1, 2)
        d.step = "scale 1"
        wid, view = rescale(d, pieces, 1, 1)

    d.step = "4 resize"
    if getattr(d, "can_resize", True):
        d.resize(wid, *RESIZED_WINDOW)
        view = main_window_view(d, wid, *RESIZED_WINDOW)
        wait_for_screen(d, lambda shot: view.board_complaints(shot, pieces, 1),
                        "after resizing the window to %dx%d (%s): the pieces at the new hole "
                        "centres" % (RESIZED_WINDOW + (view.describe(),)))
        print("ok   4 resize: %s, every piece at its new centre, selector above column 1"
              % view.describe())
    else:
        print("     4 resize: not tried, %s lets no other program resize a window" % d.name)

    d.step = "5 new game"
    new_game(d, view, "5 F2")

    d.step = "6 about"
    about, geometry = open_about(d)
    d.focus(about)
    d.press("Escape")
    time.sleep(0.5)  # long enough for a close to show; the dialog must still be there
    if not d.is_visible(about):
        raise Failure("Escape closed the About dialog")
    wait_for_screen(d, lambda shot: about_complaints(shot, geometry),
                    "after Escape: the About dialog still shows its gradient")
    d.press("Return")
    d.wait_for(lambda: not d.is_visible(about),
               "the About dialog was still visible %.0f s after Return" % WAIT)
    d.focus(wid)
    # The main window takes keys again once the modal dialog has gone.
    d.press("Right")
    wait_for_screen(d, lambda shot: view.board_complaints(shot, {}, 2),
                    "after the dialog closed, Right: the selector above column 2")
    print("ok   6 F1: About dialog %dx%d with its gradient; Escape left it open, Return "
          "closed it" % ABOUT_SIZE)

    d.step = "7 outcome"
    box, moves = play_to_the_end(d, wid, view, 2)
    check_outcome_box(d, wid, view, box, moves, box_screenshot)

    d.step = "8 exit"
    exit_by_menu(d)
    print("ok   8 Alt+S, A: the program ended with exit code 0")
    check_stderr(d)


def exit_by_menu(d):
    """Spel, Afsluiten: the program ends, with exit code 0."""
    d.menu("s", "a")
    try:
        code = d.app.wait(timeout=WAIT)
    except subprocess.TimeoutExpired:
        raise Failure("kolom-zet still runs %.0f s after Spel, Afsluiten" % WAIT)
    if code != 0:
        raise Failure("kolom-zet ended with exit code %d after Spel, Afsluiten; its output:\n%s"
                      % (code, d.app_output()))


def play_after_rescale(d, view, pieces, scale):
    """Right, then Down: the selector and a drop at the new scale. Returns the pieces."""
    d.press("Right")
    wait_for_screen(d, lambda shot: view.board_complaints(shot, pieces, 2) +
               sharp_complaints(view, shot, scale),
               "at scale %s, Right: the selector above column 2, the board sharp" % scale)
    d.press("Down")
    shot = wait_for_screen(d, lambda shot: drop_complaints(view, shot, pieces, 2, 2) +
                      sharp_complaints(view, shot, scale),
                      "at scale %s, Down at column 2: one red and one yellow more, the board "
                      "sharp" % scale)
    print("ok   scale %s: Right and Down play, the board sharp" % scale)
    return view.pieces(shot)


def scale_change(d, binary, first, second):
    """A game in progress at scale `first`, then the change to `second`: the board
    whole and sharp, the pieces kept, and Right, Down and F2 play."""
    d.step = "start at scale %s" % first
    if d.scale != first:
        d.set_scale(first)
    d.start_app(binary)
    wid, view = scaled_main_window(d, first)
    wait_for_screen(d, lambda shot: view.board_complaints(shot, {}, 1) +
               sharp_complaints(view, shot, first),
               "at scale %s: an empty board, sharp, with the selector above column 1" % first)
    d.press("Down")
    shot = wait_for_screen(d, lambda shot: drop_complaints(view, shot, {}, 1, 1),
                      "at scale %s, Down at column 1: red at (1,1) and one yellow reply" % first)
    pieces = view.pieces(shot)
    print("ok   started at scale %s: %s, sharp; a drop and a reply" % (first, view.describe()))

    d.step = "scale %s to %s" % (first, second)
    wid, view = rescale(d, pieces, 1, second)
    pieces = play_after_rescale(d, view, pieces, second)
    d.press("F2")
    wait_for_screen(d, lambda shot: view.board_complaints(shot, {}, 1) +
               sharp_complaints(view, shot, second),
               "at scale %s, F2: an empty board with the selector above column 1" % second)
    print("ok   scale %s to %s: F2 gives an empty board" % (first, second))

    d.step = "exit after %s to %s" % (first, second)
    exit_by_menu(d)
    check_stderr(d)


def run_scale_steps(d, binary, screenshot_path, box_screenshot):
    """The scale-change scenario: 1 to 2, and 2 to 1, each with a game in progress."""
    d.start()
    failures = []
    for first, second in ((1, 2), (2, 1)):
        try:
            scale_change(d, binary, first, second)
        except Failure as failure:
            # The other direction is worth knowing too: report, and go on.
            print("FAIL in step %s: %s" % (d.step, failure))
            failures.append(failure)
            if d.app is not None and d.app.poll() is None:
                d.app.terminate()
                d.app.wait(timeout=WAIT)
    if failures:
        raise Failure("%d of 2 scale changes failed; the first: %s" % (len(failures), failures[0]),
                      failures[0].shot)


def edge_complaints(view, shot):
    """The board's outline, two pixels wide, where the layout of the client area
    as shown puts it: a picture laid out for a column or a row more or less than
    the screen shows has its right or bottom edge a pixel off."""
    w, h = view.laid_out
    left, top, right, bottom = board_edges(w, h)
    mid_x, mid_y = view.centres[(4, 3)]
    want = [((left - 1, mid_y), "green"), ((left, mid_y), "black"), ((left + 1, mid_y), "black"),
            ((right - 1, mid_y), "black"), ((right, mid_y), "black"), ((right + 1, mid_y), "green"),
            ((mid_x, top - 1), "green"), ((mid_x, top), "black"), ((mid_x, top + 1), "black"),
            ((mid_x, bottom - 1), "black"), ((mid_x, bottom), "black"),
            ((mid_x, bottom + 1), "green")]
    complaints = []
    for (x, y), colour in want:
        seen = colour_name(shot.pixel(*view.screen(x, y)))
        if seen != colour:
            complaints.append("the board's outline as laid out for the %dx%d client area: "
                              "expected %s at client (%d, %d), saw %s" % (w, h, colour, x, y, seen))
    return complaints


def screen_view(d, shot, wid, scale):
    """The main window's view with its client area as the screen shows it. The
    program was given the client area of the compositor's geometry; where the
    screen shows a column or a row less, a known defect of the desktop must
    explain it, and the board is judged as laid out for the size given.
    Returns the view and the explanation, if any."""
    geometry = d.geometry(wid)
    client = shown_client(shot, geometry)
    given = (geometry[2], geometry[1] + geometry[3] - client[1])
    shown = client[2:]
    if shown == given:
        return View(shot, geometry, client), None
    defect = desktop_defects.explain(d, scale, given, shown)
    if defect is None:
        raise Failure("a client area of %dx%d shown at (%d, %d), where %s gave the window a "
                      "client area of %dx%d device pixels, and no known defect of the desktop "
                      "explains it" % (shown + client[:2] + (d.name,) + given), shot)
    return View(shot, geometry, client, given, defect.dropped_column), defect


def fractional_view(d, scale, pieces, selector_col, what):
    """The main window once it shows the board at about the client size of this
    scale, laid out for the client area the program was given, sharp, with
    these pieces and the selector above selector_col. A known defect of the
    desktop that shows is named."""
    want = (INITIAL_CLIENT[0] * scale, INITIAL_CLIENT[1] * scale)
    last = {}

    def shown():
        wid = d.find_window("^Kolom-Zet$", "main window")
        shot = d.screenshot()
        try:
            view, defect = screen_view(d, shot, wid, scale)
        except Failure as failure:
            last["complaints"] = [str(failure)]
            return None
        size = view.laid_out
        # Within a device pixel and a half of the logical size times the scale;
        # where a known defect of the desktop shows, within as many logical
        # pixels (kwin 6.7 snaps 614 at 1.5 to 615.33 and sends 615).
        slack = 1.5 if defect is None else 1.5 * scale
        if any(abs(got - exact) > slack for got, exact in zip(size, want)):
            last["complaints"] = ["a client area of %dx%d given, not one of about %.1fx%.1f "
                                  "(%s)" % (size + want + (view.describe(),))]
            return None
        last["complaints"] = (view.board_complaints(shot, pieces, selector_col) +
                              foreign_complaints(view, shot) + edge_complaints(view, shot))
        if last["complaints"]:
            return None
        if defect is not None and defect.text not in d.defects_named:
            d.defects_named.add(defect.text)
            print("     %s" % defect.text)
        return wid, view, shot

    d.defects_named = getattr(d, "defects_named", set())
    return d.wait_for(shown, lambda: "at scale %s, %s, not seen within %.0f s:\n  %s"
                      % (scale, what, WAIT, "\n  ".join(last.get("complaints", []))))


def fractional_figures(view, scale):
    shown_w, shown_h = view.client[2:]
    w, h = view.laid_out
    left, top, right, bottom = board_edges(w, h)
    return ("client area shown %dx%d (the logical %dx%d times %s: %.2fx%.2f), the board laid "
            "out for %dx%d: its outline at columns %d to %d and rows %d to %d"
            % ((shown_w, shown_h) + INITIAL_CLIENT + (scale, INITIAL_CLIENT[0] * scale,
                                                      INITIAL_CLIENT[1] * scale, w, h, left,
                                                      right, top, bottom)))


def run_fractional_steps(d, binary, screenshot_path, box_screenshot):
    """At scales 1.25 and 1.5: the picture is the client area's device pixels
    as the compositor shows them, laid out for that size and sharp, with a
    game in progress and with the program started there; Right, Down and F2
    play."""
    d.start()
    d.step = "start at scale 1"
    d.start_app(binary)
    wid, view = scaled_main_window(d, 1)
    d.press("Down")
    shot = wait_for_screen(d, lambda shot: drop_complaints(view, shot, {}, 1, 1),
                           "Down at column 1: red at (1,1) and one yellow reply")
    pieces = view.pieces(shot)
    for scale in (1.25, 1.5):
        d.step = "scale %s with a game in progress" % scale
        d.set_scale(scale)
        wid, view, shot = fractional_view(d, scale, pieces, 1, "the pieces kept")
        print("ok   scale %s: %s; pieces kept, no colour the game never paints"
              % (scale, fractional_figures(view, scale)))
    d.step = "Right, Down and F2 at scale 1.5"
    d.press("Right")
    fractional_view(d, 1.5, pieces, 2, "Right: the selector above column 2")
    d.press("Down")
    shot = wait_for_screen(d, lambda shot: drop_complaints(view, shot, pieces, 2, 2) +
                           foreign_complaints(view, shot) + edge_complaints(view, shot),
                           "at scale 1.5, Down at column 2: one red and one yellow more")
    d.press("F2")
    fractional_view(d, 1.5, {}, 1, "F2: an empty board")
    print("ok   scale 1.5: Right, Down and F2 play, the board whole and sharp")
    exit_by_menu(d)
    check_stderr(d)

    d.step = "start at scale 1.25"
    if not getattr(d, "test_places_windows", False):
        # A new window goes where the compositor puts it, maybe between two
        # device pixels, where it may show a row or column less than its
        # buffer; on mutter, a new window of Qt 6.8's at 1.25, with Qt's own
        # decoration, also shows the last row of its contents unpainted until
        # the program's next full repaint, as it did with every picture size
        # the program has used.
        print("     %s places a new window itself: the start at scale 1.25 is tried where "
              "the test places the window on whole device pixels" % d.name)
        return
    d.set_scale(1.25)
    d.start_app(binary)
    d.find_window("^Kolom-Zet$", "main window")
    d.place_windows()
    wid, view, shot = fractional_view(d, 1.25, {}, 1, "an empty board")
    print("ok   started at scale 1.25: %s" % fractional_figures(view, 1.25))
    d.press("Down")
    wait_for_screen(d, lambda shot: drop_complaints(view, shot, {}, 1, 1) +
                    foreign_complaints(view, shot) + edge_complaints(view, shot),
                    "at scale 1.25, Down at column 1: red at (1,1) and one yellow reply")
    print("ok   scale 1.25: Down plays, the board whole and sharp")
    exit_by_menu(d)
    check_stderr(d)


def run_windows_steps(d, setup, screenshot_path, box_screenshot):
    """The Windows program under Wine: installed by its installer, silently;
    the board sharp and laid out for the client area, the moves, a held Down,
    F2, the About dialog where the program puts it, the end by the menu; then
    the uninstaller, which must leave nothing of it behind."""
    d.start()
    d.step = "install"
    program = d.install(setup)
    values = [line.strip() for line in d.uninstall_values.splitlines()[2:] if line.strip()]
    print("ok   install: /S put %d files and folders in the prefix (the program %s, the "
          "Start-menu entry), and the uninstall key with:\n       %s"
          % (len(d.installed), program, "\n       ".join(values)))
    d.start_app(program)
    started = time.monotonic()
    wid = d.find_window("^Kolom-Zet$", "main window", timeout=30)
    shown = time.monotonic() - started
    d.focus(wid)
    # The program centres its window, and again once it knows the frame's
    # size; the board is measured where the window then stays. That frame is
    # Windows' (Wine's metrics), not openbox's around the X window, so the
    # centring is not judged here, only told.
    d.step = "placed"
    places = []

    def settled():
        places.append(d.geometry(wid))
        return len(places) > 10 and len(set(places[-10:])) == 1

    d.wait_for(settled, lambda: "the main window still moves: %s" % places[-10:])
    frame, area = d.frame_geometry(wid), d.work_area()
    print("     the window stays at %s; with openbox's frame %s, whose centre is (%.1f, %.1f) "
          "off the available area's %s" % ((places[-1], frame) + tuple(
              ((2 * frame[i] + frame[i + 2]) - (2 * area[i] + area[i + 2])) / 2 for i in (0, 1)) +
              (area,)))
    d.step = "start"
    view = main_window_view(d, wid, INITIAL_CLIENT[0])
    if view.client[2:] != INITIAL_CLIENT:
        raise Failure("client area is %dx%d, expected %dx%d (%s)"
                      % (view.client[2:] + INITIAL_CLIENT + (view.describe(),)), d.last_shot)
    wait_for_screen(d, lambda shot: view.board_complaints(shot, {}, 1) +
                    foreign_complaints(view, shot) + edge_complaints(view, shot),
                    "an empty board laid out for the client area, sharp, the selector above "
                    "column 1")
    print("ok   start: the window titled Kolom-Zet %.1f s after the start, %s; the board laid "
          "out for it (outline at columns %d to %d, rows %d to %d), no colour the game never "
          "paints" % ((shown, view.describe()) +
                      board_edges(*view.client[2:])[0::2] + board_edges(*view.client[2:])[1::2]))

    d.step = "Right, Down"
    d.press("Right")
    wait_for_screen(d, lambda shot: view.board_complaints(shot, {}, 2),
                    "after Right: the selector above column 2")
    pieces = first_drop(d, view, 2, "Right, Down: red at (2,1), the computer's reply at %s")

    d.step = "held keys"
    d.hold("Right", 1.0)
    wait_for_screen(d, lambda shot: view.board_complaints(shot, pieces, COLS),
                    "after holding Right for 1 s: the selector above column %d" % COLS)
    d.hold("Down", 1.3)
    d.hold("Left", 1.0)
    shot = wait_for_screen(d, lambda shot: drop_complaints(view, shot, pieces, COLS, 1),
                           "after holding Down for 1.3 s at column %d, then Left: exactly one "
                           "more red and one more yellow, the selector above column 1" % COLS)
    pieces = view.pieces(shot)
    print("ok   held keys: a held Right repeats to column %d; a held Down for 1.3 s gives one "
          "drop and one reply; pieces %s" % (COLS, sorted(pieces.items())))
    if screenshot_path:
        shot.save_png(screenshot_path, *view.geometry)

    d.step = "F2"
    new_game(d, view, "F2")

    d.step = "F1"
    about, geometry = open_about(d)
    # Borderless: the dialog's own rectangle is all of it.
    complaints = centring_complaints(geometry, d.work_area())
    if complaints:
        raise Failure("the About dialog: " + complaints[0], d.last_shot)
    d.focus(about)
    d.press("Return")
    d.wait_for(lambda: not d.is_visible(about),
               "the About dialog was still visible %.0f s after Return" % WAIT)
    d.focus(wid)
    d.press("Right")
    wait_for_screen(d, lambda shot: view.board_complaints(shot, {}, 2),
                    "after the dialog closed, Right: the selector above column 2")
    print("ok   F1: About dialog %dx%d at (%d, %d), centred on the screen's available area %s, "
          "with its gradient; Return closed it" % (geometry[2:] + geometry[:2] + (d.work_area(),)))

    d.step = "exit"
    exit_by_menu(d)
    print("ok   Alt+S, A: the program ended with exit code 0")
    check_stderr(d)

    d.step = "uninstall"
    left, key_left = d.uninstall()
    unexplained = [path for path, reason in left if reason is None]
    if unexplained or key_left:
        raise Failure("after the uninstaller (/S): %s" % "; ".join(
            ["left in the prefix: %s" % ", ".join(unexplained)] * bool(unexplained) +
            ["the key %s is still there" % key for key in [UNINSTALL_KEY] if key_left]))
    print("ok   uninstall: /S removed all %d files and folders it installed, the Start-menu "
          "entry and the uninstall key%s" % (len(d.installed), "".join(
              "; left: %s, %s" % (path, reason) for path, reason in left)))


def check_stderr(d):
    """No output on stderr but the driver's named lines of other projects' code."""
    errors, accepted = d.unexpected_stderr()
    if errors:
        raise Failure("kolom-zet wrote to stderr:\n%s" % "\n".join(errors))
    print("ok   no output on stderr%s" % "".join(
        "\n     but %d known line(s) of another project's: %s" % (n, reason)
        for reason, n in sorted(accepted.items())))


def default_binary():
    """The build's program when run from the build tree, else kolom-zet on PATH."""
    for candidate in ("app/kolom-zet", "../app/kolom-zet"):
        if os.access(candidate, os.X_OK):
            return os.path.abspath(candidate)
    return shutil.which("kolom-zet")


def save_failure_shot(failure_dir, desktop, step, shot):
    os.makedirs(failure_dir, exist_ok=True)
    name = "e2e_smoke_%s_%s.png" % (desktop, re.sub(r"\W+", "_", step).strip("_"))
    path = os.path.join(os.path.abspath(failure_dir), name)
    shot.save_png(path)
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--desktop", choices=sorted(DESKTOPS), default="xvfb",
                        help="where the program runs (default: %(default)s)")
    parser.add_argument("--binary", help="the program to test (default: app/kolom-zet or "
                        "../app/kolom-zet from here, else kolom-zet on PATH); on the wine "
                        "desktop, the Windows installer")
    parser.add_argument("--screenshot", metavar="PATH",
                        help="save a PNG of the window mid-game (after the held Down) to PATH")
    parser.add_argument("--box-screenshot", metavar="PATH",
                        help="under a window manager, save a PNG of the outcome box with its "
                        "frame to PATH")
    parser.add_argument("--scenario", choices=("smoke", "scale", "fractional"), default="smoke",
                        help="the whole smoke scenario, or only the scale changes with a game "
                        "in progress (default: %(default)s)")
    parser.add_argument("--failure-dir", default="e2e-failures",
                        help="where the screenshot of a failing step goes (default: %(default)s)")
    args = parser.parse_args()

    binary = args.binary or default_binary()
    # Wine's desktop takes the installer, which need not be executable here.
    runnable = os.path.isfile if args.desktop == "wine" else lambda b: os.access(b, os.X_OK)
    if not binary or not runnable(binary):
        print("FAIL: no executable kolom-zet (given: %s)" % (args.binary or "none, none found"))
        return 1
    desktop_class = DESKTOPS[args.desktop]
    if hasattr(desktop_class, "missing_tools"):
        missing = desktop_class.missing_tools()
    else:
        missing = [tool for tool in desktop_class.TOOLS if shutil.which(tool) is None]
    if desktops.Image is None:
        missing.append("PIL (python3-pil)")
    if missing:  # skips the test (CTest's SKIP_RETURN_CODE 77)
        print("SKIP: %s: missing %s (scripts/install-deps installs them)"
              % (desktop_class.name, ", ".join(missing)))
        return 77

    if getattr(desktop_class, "session_bus", False):
        desktops.in_own_session_bus(__file__, sys.argv[1:])
    d = desktop_class()
    d.step = "start-up"
    atexit.register(d.stop)

    # A caller's timeout (SIGTERM) or Ctrl-C still cleans up, through finally and atexit.
    def interrupted(signum, frame):
        print("FAIL in step %s: interrupted by signal %d" % (d.step, signum), flush=True)
        sys.exit(128 + signum)

    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, interrupted)

    started = time.monotonic()
    binary = os.path.abspath(binary)
    print("testing %s on %s" % (binary, d.name), flush=True)
    try:
        steps = {"smoke": run_steps, "scale": run_scale_steps,
                 "fractional": run_fractional_steps}[args.scenario]
        if d.name == "wine":
            steps = run_windows_steps
        steps(d, binary, args.screenshot, args.box_screenshot)
    except Unavailable as missing:
        print("SKIP: %s: %s" % (d.name, missing))
        return 77
    except Failure as failure:
        print("FAIL in step %s: %s" % (d.step, failure))
        shot = failure.shot
        if shot is None and d.screen_alive():
            try:
                shot = d.screenshot()
            except Exception:
                shot = None
        print("     screenshot: %s" % (save_failure_shot(args.failure_dir, d.name, d.step, shot)
                                       if shot else "none taken"))
        if d.app is not None:
            print("     kolom-zet output so far:\n%s" % d.app_output())
        return 1
    finally:
        d.stop()
    print("PASS: all steps on %s in %.1f s" % (d.name, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
