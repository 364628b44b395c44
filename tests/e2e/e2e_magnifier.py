#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""End-to-end test of the real kolom-zet program as a screen magnifier follows it.

GNOME's and Orca's magnifiers move to the object that AT-SPI reports as newly
focused or selected (object:state-changed:focused or :selected, detail1 1),
to its extents. Inside its own D-Bus session, on a private Xvfb with the
accessibility bus (desktop_atspi.py) and no screen reader, this test listens
for those events with pyatspi while it moves the selector with real X key
presses (xdotool), and checks after each key that exactly one of the board's
places became selected, the new column's, and that its extents on the screen
hold the selector disc that a screenshot shows there, where the oracle lays
it out: after Right and Left, none at the edges, after resizes of the window
and after F2, a new game.

With --scale 2 the same runs with the program scaled by Qt on a screen of
twice the device pixels. Qt's AT-SPI bridge gives screen extents in the
logical pixels the program works in there, not in the screen's
(docs/desktop-defects.md): the test reads which unit from the main window,
Qt's own object, against its X geometry, names the defect when it shows, and
judges the places' extents in that unit, times the scale for logical pixels.

Exit status 0 when every step passes, 1 at the first failing step, 77 (the
test skipped) when a tool it needs is missing. Run it with the system
python3: pyatspi is a Debian package.
"""

import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from desktop_atspi import AccessibleX, ScaledAccessibleX, find_board, run_test  # noqa: E402
from desktop_defects import atspi_extents_factor  # noqa: E402
from oracle import (COLS, INITIAL_CLIENT, RESIZED_WINDOW, ROWS, board_edges,  # noqa: E402
                    colour_name, scaled_client)
from pixel_checks import View  # noqa: E402
from steps import main_window_view, wait_for_screen  # noqa: E402
from waiting import POLL, Failure  # noqa: E402

# What a magnifier follows: an object that became focused or selected.
EVENTS = ("object:state-changed:selected", "object:state-changed:focused")
# How far the extents may reach past the disc on each side.
SLACK = 2
# A window whose board is laid out by its width (RESIZED_WINDOW's by its height).
TALL_WINDOW = (600, 660)
# The desktops by the scale the program runs at.
DESKTOPS = {d.scale: d for d in (AccessibleX, ScaledAccessibleX)}
# The places' names, from the left.
PLACES = ["Kolom %d" % c for c in range(1, COLS + 1)]


def rectangle(acc, pyatspi):
    """An object's extents (x, y, width, height) in screen coordinates."""
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


class PlaceEvents:
    """What AT-SPI tells of the board's places becoming focused or selected,
    in the order it comes, each with the place's extents when it came: where
    a magnifier moves to."""

    def __init__(self, pyatspi, board):
        from gi.repository import GLib

        self.pyatspi = pyatspi
        self.board = board
        self.context = GLib.MainContext.default()
        self.heard = []  # (event type, place name, extents)
        self.looked = 0  # events already judged
        pyatspi.Registry.registerEventListener(self.on_event, *EVENTS)

    def on_event(self, event):
        source = event.source
        if event.detail1 != 1 or source is None or source.parent != self.board:
            return
        self.heard.append((event.type, source.name, rectangle(source, self.pyatspi)))

    def pump(self):
        """Takes the events that have come: pyatspi hands them over in its main loop."""
        while self.context.pending():
            self.context.iteration(False)

    def next_one(self, desk, name, what):
        """Waits for the place `name` to become selected, and returns its
        extents then; it must be the only event of a place since the last look."""
        def look():
            self.pump()
            return len(self.heard) > self.looked

        desk.wait_for(look, lambda: "no place of the board became focused or selected %s "
                      "(the place %r should have)" % (what, name))
        fresh = self.heard[self.looked:]
        self.looked = len(self.heard)
        kind, seen, extents = fresh[0]
        if len(fresh) > 1 or seen != name or kind != EVENTS[0]:
            raise Failure("%s the place %r should have become selected, alone; AT-SPI told %s"
                          % (what, name, "; ".join("%s: %s" % (k, n) for k, n, _ in fresh)))
        return extents

    def quiet(self, desk, seconds, what):
        """No place becomes focused or selected for a while."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.pump()
            time.sleep(POLL)
        fresh = self.heard[self.looked:]
        if fresh:
            raise Failure("%s AT-SPI told more: %s"
                          % (what, "; ".join("%s: %s" % (k, n) for k, n, _ in fresh)))


def disc_box(view, shot, col):
    """The selector disc above col as the screen shows it: the red and black
    pixels connected to the oracle's centre of the place, above the board,
    and their bounding box (x, y, width, height); or the complaint."""
    cx, cy = view.at(col, ROWS + 1)
    if colour_name(shot.pixel(cx, cy)) != "red":
        return None, "no red disc at the oracle's centre %s of the place above column %d" \
            % ((cx, cy), col)
    board_top = view.screen(0, board_edges(*view.laid_out)[1])[1]
    reach = view.radius + 4  # a disc larger than this is no disc of the oracle's
    seen, todo = {(cx, cy)}, [(cx, cy)]
    while todo:
        x, y = todo.pop()
        for p in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if p in seen or p[1] >= board_top:
                continue
            if colour_name(shot.pixel(*p)) in ("red", "black"):
                if abs(p[0] - cx) > reach or abs(p[1] - cy) > reach:
                    return None, "the disc above column %d reaches %s, more than %d pixels " \
                        "from its centre %s" % (col, p, reach, (cx, cy))
                seen.add(p)
                todo.append(p)
    xs, ys = [p[0] for p in seen], [p[1] for p in seen]
    box = (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
    middle = ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2)
    if abs(middle[0] - cx) > 1 or abs(middle[1] - cy) > 1:
        return None, "the disc above column %d, %s, is not centred on the oracle's centre %s" \
            % (col, box, (cx, cy))
    return box, None


def over_disc(extents, box):
    """True when the extents hold the disc's box, reaching past it by no more
    than SLACK pixels on any side."""
    ex, ey, ew, eh = extents
    bx, by, bw, bh = box
    margins = (bx - ex, by - ey, ex + ew - bx - bw, ey + eh - by - bh)
    return all(0 <= m <= SLACK for m in margins)


class Magnifier:
    """The test's view of the program: its main window, its board on the bus,
    the events of its places, where the screen shows the board, and what
    takes the bus's extents to the screen's pixels (`factor`)."""

    def __init__(self, desk, pyatspi):
        self.desk = desk
        self.pyatspi = pyatspi
        self.scale = desk.scale
        self.window = desk.find_window(r"^Kolom-Zet$", "main window")
        _, frame, self.board = find_board(desk, pyatspi)
        names = [(p.name, p.getRoleName()) for p in self.board]
        if names != [(n, "list item") for n in PLACES]:
            raise Failure("the board's children are %s, not the list items %s" % (names, PLACES))
        self.events = PlaceEvents(pyatspi, self.board)
        self.view = main_window_view(desk, self.window, scaled_client(self.scale)[0])
        if self.view.client[2:] != scaled_client(self.scale):
            raise Failure("at scale %s the client area is %dx%d device pixels, not %dx%d (%s)"
                          % ((self.scale,) + self.view.client[2:] + scaled_client(self.scale)
                             + (self.view.describe(),)), desk.last_shot)
        self.factor = self.extents_factor(frame)
        self.col = 1

    def extents_factor(self, frame):
        """The unit of the bus's screen extents, from the main window's."""
        seen = {}

        def unit():
            frame.clearCache()
            seen["extents"], seen["geometry"] = rectangle(frame, self.pyatspi), \
                self.desk.geometry(self.window)
            return atspi_extents_factor(self.scale, seen["geometry"], seen["extents"])

        factor, line = self.desk.wait_for(
            unit, lambda: "at scale %s the main window's extents %s are its X geometry %s "
            "neither in device nor in logical pixels" % (self.scale, seen["extents"],
                                                         seen["geometry"]))
        if line:
            print("     " + line)
        return factor

    def selected(self):
        """The names of the places whose state is selected, asked afresh: no
        event tells the old place's end of its selection to a cache."""
        for place in self.board:
            place.clearCache()
        return [p.name for p in self.board if p.getState().contains(self.pyatspi.STATE_SELECTED)]

    def check_over_disc(self, extents, what, follow=False):
        """The extents hold the disc above the selected column, as a screenshot
        shows it; `follow` reads the client area anew from each screenshot."""
        col, found = self.col, {}

        def look(shot):
            if follow:
                # Just after a resize the window may show its new size before
                # its new picture, slowly so in a sanitized build: the client
                # area is read again from each screenshot until the board
                # shows there.
                try:
                    self.view = View(shot, self.desk.geometry(self.window))
                except Failure as failure:
                    return [str(failure)]
            complaints = self.view.board_complaints(shot, {}, col)
            if not complaints:
                found["box"], complaint = disc_box(self.view, shot, col)
                complaints = [complaint] if complaint else []
            return complaints

        wait_for_screen(self.desk, look, "%s: an empty board with the selector above column %d"
                        % (what, col))
        box = found["box"]
        shown = tuple(v * self.factor for v in extents)
        on_screen = "" if self.factor == 1 else ", times %s %s" % (self.factor, shown)
        if not over_disc(shown, box):
            raise Failure("%s: the extents %s%s of %r do not lie over the disc %s (%s), to %d "
                          "pixels" % (what, extents, on_screen, PLACES[col - 1], box,
                                      self.view.describe(), SLACK), self.desk.last_shot)
        if follow:
            what = "%s, %s" % (what, self.view.describe())
        print("ok   %s: %r at %s%s, the disc at %s" % (what, PLACES[col - 1], extents, on_screen,
                                                       box))

    def check_selected(self, what, follow=False):
        """The selected column's place is the one selected place, over the disc."""
        selected = self.selected()
        if selected != [PLACES[self.col - 1]]:
            raise Failure("%s: the selected places are %s, not %r alone"
                          % (what, selected, PLACES[self.col - 1]))
        self.check_over_disc(rectangle(self.board[self.col - 1], self.pyatspi), what, follow)

    def press(self, key, col, what=None):
        """A key that moves the selector to col: its place must become selected."""
        self.desk.press(key)
        self.col = col
        what = what or "%s to column %d" % (key, col)
        self.check_over_disc(self.events.next_one(self.desk, PLACES[col - 1], "after " + what),
                             what)

    def edge(self, key, back):
        """A key that cannot move the selector, at an edge, then the key `back`
        that moves it one column: only back's place becomes selected."""
        self.desk.press(key)
        step = 1 if back == "Right" else -1
        self.press(back, self.col + step, "%s at column %d, then %s to column %d"
                   % (key, self.col, back, self.col + step))

    def resize(self, width, height):
        """The window resized to a logical size: the selected place still lies
        over the disc, which the board laid out for the new size shows."""
        width, height = width * self.scale, height * self.scale
        self.desk.resize(self.window, width, height)
        self.view = main_window_view(self.desk, self.window, width, height)
        self.check_selected("resized to %dx%d" % (width, height), follow=True)


def run(desk, pyatspi):
    m = Magnifier(desk, pyatspi)
    desk.focus(m.window)
    m.check_selected("start, %s" % m.view.describe())
    m.edge("Left", "Right")
    for col in range(3, COLS + 1):
        m.press("Right", col)
    m.edge("Right", "Left")
    for col in range(COLS - 2, 3, -1):
        m.press("Left", col)
    # A wide window and a tall one: the disc's size follows the height in
    # one and the width in the other, where it still stands clear of the board.
    for size in (RESIZED_WINDOW, TALL_WINDOW):
        m.resize(*size)
        m.press("Right", m.col + 1)
    m.press("F2", 1, "F2, a new game, from column %d" % m.col)
    m.press("Right", 2)  # and nothing more came of F2
    m.events.quiet(desk, 1.0, "after Right to column 2")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--scale", type=int, choices=sorted(DESKTOPS), default=1,
                        help="the program scaled by Qt on a screen of as many device pixels more")
    parser.add_argument("--failure-shot", help="where to save the screen of a failing step, a PNG")
    args = parser.parse_args()

    def failed(desk, failure):
        if failure.shot is not None and args.failure_shot:
            os.makedirs(os.path.dirname(os.path.abspath(args.failure_shot)), exist_ok=True)
            failure.shot.save_png(args.failure_shot)
            print("--- the screen: %s" % args.failure_shot)

    return run_test(__file__, DESKTOPS[args.scale], args.binary, run, failed)


if __name__ == "__main__":
    sys.exit(main())
