# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The steps the scenarios are made of, each written once against the verbs
every desktop has: what a player does (a key, a held key, a menu) and what
the screen must then show, judged by the pixel checks against the oracle.
A step that only some desktops can take names the capability it needs; the
scenario takes it where the desktop has it. A step raises a Failure with the
screenshot that showed it, and prints an "ok" line when it passes."""

import subprocess
import time

import desktop_defects
from desktop import FRAMES, TITLES
from oracle import ABOUT_SIZE, COLS, INITIAL_CLIENT, ROWS, board_edges, lowest_free, scaled_client
from pixel_checks import (View, about_complaints, centring_complaints, drop_complaints,
                          exact_complaints, foreign_colours, sharp_complaints, shown_client,
                          title_text_width)
from waiting import POLL, WAIT, Failure

# A title bar needs this much room for "Kolom-Zet" whole.
MESSAGE_BOX_MIN_WIDTH = 240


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


def title_complaints(d, shot, box, title, main_title_width):
    """A title cut short shows fewer letters: its text is narrower than the same
    title on the main window, measured at the start while that had the focus.
    "Kolom-zet" has a small z, a pixel or two narrower than the capital."""
    frame = d.frame_geometry(box)
    seen = title_text_width(shot, frame, d.geometry(box)[1])
    want = main_title_width - (0 if title == "Kolom-Zet" else 3)
    if seen < want:
        return ["the title bar of the outcome box shows %d px of title text, the main "
                "window's %r %d px: the title is cut short (box frame %s)"
                % (seen, "Kolom-Zet", main_title_width, frame)]
    return []


def start_main_window(d, program, timeout=10.0):
    """The program started and its main window found, with the focus; the
    window and the seconds it took to show."""
    d.start_app(program)
    started = time.monotonic()
    wid = d.find_window("^Kolom-Zet$", "main window", timeout=timeout)
    shown = time.monotonic() - started
    d.focus(wid)
    return wid, shown


def first_view(d, wid, exact=False):
    """The main window at the start: its client area at its first size, an
    empty board, the selector above column 1; with `exact`, also laid out
    for the client area and sharp. Returns the board's place."""
    view = main_window_view(d, wid, INITIAL_CLIENT[0])
    if view.client[2:] != INITIAL_CLIENT:
        raise Failure("client area is %dx%d, expected %dx%d (%s)"
                      % (view.client[2:] + INITIAL_CLIENT + (view.describe(),)), d.last_shot)
    if exact:
        wait_for_screen(d, lambda shot: view.board_complaints(shot, {}, 1) +
                        exact_complaints(view, shot),
                        "an empty board laid out for the client area, sharp, the selector above "
                        "column 1")
    else:
        wait_for_screen(d, lambda shot: view.board_complaints(shot, {}, 1),
                        "an empty board with the selector above column 1")
    return view


def check_centred(d, wid):
    """The program's own placement: its window with the frame in the middle of
    the available area."""
    frame, area = d.frame_geometry(wid), d.work_area()
    complaints = centring_complaints(frame, area)
    if complaints:
        raise Failure(complaints[0], d.screenshot())
    print("ok   centred: the window with its frame %s in the available area %s" % (frame, area))


def main_title_width(d, wid):
    """The width of the main window's title text in its title bar (FRAMES),
    measured while it has the focus; a box's title is judged against it."""
    frame = d.frame_geometry(wid)
    width = title_text_width(d.screenshot(), frame, d.geometry(wid)[1])
    if width < 30:
        raise Failure("found no title text on the main window's title bar (%d px)" % width,
                      d.last_shot)
    print("ok   title: the main window's title text is %d px wide" % width)
    return width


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
            leaving = TITLES in d.capabilities and not d.title(wid)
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


def check_outcome_box(d, wid, view, box, moves, box_screenshot, main_title_width):
    """The outcome box: its title, its width, under FRAMES its title bar
    with the title whole (main_title_width); Return closes it, and the main
    window takes F2."""
    if TITLES in d.capabilities:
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
    if FRAMES in d.capabilities:
        frame = d.frame_geometry(box)
        shot = d.screenshot()
        complaints = title_complaints(d, shot, box, title, main_title_width)
        if box_screenshot:
            shot.save_png(box_screenshot, *frame)
            said += "; saved to %s" % box_screenshot
        if complaints:
            raise Failure("\n  ".join(complaints), shot)
        said += "; its title bar shows the title whole (%d px of text)" \
            % title_text_width(shot, frame, y)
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


def hold_right(d, view, pieces):
    """A held Right repeats: the selector walks all the way to the last
    column, the board unchanged. Holding Down proves something only where
    held keys repeat."""
    d.hold("Right", 1.0)
    wait_for_screen(d, lambda shot: view.board_complaints(shot, pieces, COLS),
                    "after holding Right for 1 s: the selector above column %d, the board "
                    "unchanged" % COLS)


def hold_down(d, view, pieces):
    """Down held for 1.3 s with the selector above the last column, then Left
    held: exactly one drop and one reply, the selector back above column 1.
    Returns the screenshot and the pieces."""
    d.hold("Down", 1.3)
    # Key events are handled in order: once the selector has moved on, every
    # event of the held Down has been handled, so the count below is final.
    d.hold("Left", 1.0)
    shot = wait_for_screen(d, lambda shot: drop_complaints(view, shot, pieces, COLS, 1),
                           "after holding Down for 1.3 s at column %d, then Left for 1 s: exactly "
                           "one more red and one more yellow, the selector back above column 1"
                           % COLS)
    return shot, view.pieces(shot)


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


def close_about(d, wid, view, about):
    """Return closes the About dialog, and the main window, on an empty board,
    takes keys again: Right moves the selector to column 2."""
    d.press("Return")
    d.wait_for(lambda: not d.is_visible(about),
               "the About dialog was still visible %.0f s after Return" % WAIT)
    d.focus(wid)
    # The main window takes keys again once the modal dialog has gone.
    d.press("Right")
    wait_for_screen(d, lambda shot: view.board_complaints(shot, {}, 2),
                    "after the dialog closed, Right: the selector above column 2")


def quit_by_menu(d, label):
    """Spel, Afsluiten ends the program with exit code 0, and it wrote no
    unexpected line on stderr."""
    exit_by_menu(d)
    print("ok   %s: the program ended with exit code 0" % label)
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


def check_stderr(d):
    """No output on stderr but the driver's named lines of other projects' code."""
    errors, accepted = d.unexpected_stderr()
    if errors:
        raise Failure("kolom-zet wrote to stderr:\n%s" % "\n".join(errors))
    print("ok   no output on stderr%s" % "".join(
        "\n     but %d known line(s) of another project's: %s" % (n, reason)
        for reason, n in sorted(accepted.items())))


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


def fractional_view(d, scale, pieces, selector_col, what, named):
    """The main window once it shows the board at about the client size of this
    scale, laid out for the client area the program was given, sharp, with
    these pieces and the selector above selector_col. A known defect of the
    desktop that shows is named, once: `named` holds the texts already told."""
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
                              exact_complaints(view, shot))
        if last["complaints"]:
            return None
        if defect is not None and defect.text not in named:
            named.add(defect.text)
            print("     %s" % defect.text)
        return wid, view, shot

    return d.wait_for(shown, lambda: "at scale %s, %s, not seen within %.0f s:\n  %s"
                      % (scale, what, WAIT, "\n  ".join(last.get("complaints", []))))


def fractional_figures(view, scale):
    """The client area shown and the layout the board was judged by, in words."""
    shown_w, shown_h = view.client[2:]
    w, h = view.laid_out
    left, top, right, bottom = board_edges(w, h)
    return ("client area shown %dx%d (the logical %dx%d times %s: %.2fx%.2f), the board laid "
            "out for %dx%d: its outline at columns %d to %d and rows %d to %d"
            % ((shown_w, shown_h) + INITIAL_CLIENT + (scale, INITIAL_CLIENT[0] * scale,
                                                      INITIAL_CLIENT[1] * scale, w, h, left,
                                                      right, top, bottom)))

