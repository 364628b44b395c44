# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The end-to-end scenarios, each a sequence of the steps of steps.py.

Each scenario declares the capabilities (desktop.py) a desktop must have for
it: on one that lacks any, it is skipped. A step that only some desktops can
take is taken where the desktop has the capability it names, and otherwise
left out, or said to be. A scenario runs as run(d, program, screenshot_path,
box_screenshot) on a desktop not yet started; program is the Linux program,
or on a desktop with INSTALLER the Windows installer."""

import time

from desktop import FRAMES, INSTALLER, NATIVE, PROGRAM_PLACES, RESCALE, RESIZE, TEST_PLACES
from oracle import ABOUT_SIZE, COLS, RESIZED_WINDOW, board_edges
from pixel_checks import (about_complaints, centring_complaints, drop_complaints,
                          exact_complaints, sharp_complaints)
from steps import (check_centred, check_outcome_box, check_stderr, close_about, exit_by_menu,
                   first_drop, first_view, fractional_figures, fractional_view, hold_down,
                   hold_right, main_title_width, main_window_view, minimise_and_restore,
                   new_game, open_about, play_after_rescale, play_to_the_end, quit_by_menu,
                   rescale, scaled_main_window, select_column, start_main_window,
                   wait_for_screen)
from waiting import WAIT, Failure


class Scenario:
    def __init__(self, name, needs, run):
        self.name = name
        self.needs = frozenset(needs)
        self.run = run
        first = " ".join(run.__doc__.split("\n\n")[0].split()).rstrip(".")
        self.summary = first[:1].lower() + first[1:]  # for --help


# In the order a desktop looks for its default one: the first it can run.
SCENARIOS = {}


def scenario(name, needs):
    """Registers the function as the scenario `name`, for desktops with `needs`."""
    def register(run):
        SCENARIOS[name] = Scenario(name, needs, run)
        return run

    return register


@scenario("smoke", needs={NATIVE})
def run_smoke(d, binary, screenshot_path, box_screenshot):
    """A whole game, the menus, About, and resizing.

    The selector, drops, held keys, F2, the About dialog, an outcome and the
    end by the menu; and, where the desktop has them, the program's
    placement, minimising, a change of the scale and a resize."""
    d.start()
    wid, _ = start_main_window(d, binary)

    d.step = "start"
    view = first_view(d, wid)
    print("ok   start: %s, empty board, selector above column 1" % view.describe())
    if PROGRAM_PLACES in d.capabilities:
        d.step = "centred"
        check_centred(d, wid)
    title_width = None
    if FRAMES in d.capabilities:
        d.step = "title"
        title_width = main_title_width(d, wid)

    d.step = "1 selector"
    d.press("Right")
    d.press("Right")
    wait_for_screen(d, lambda shot: view.board_complaints(shot, {}, 3),
                    "after Right, Right: the selector above column 3 only")
    print("ok   1 selector: Right twice puts it above column 3; columns 1 and 2 are green")

    d.step = "2 drop"
    pieces = first_drop(d, view, 3, "2 drop: red at (3,1), yellow reply at %s")

    d.step = "3 held Right"
    hold_right(d, view, pieces)
    print("ok   3 held Right repeats: the selector walked to column %d" % COLS)

    d.step = "3 held Down"
    shot, pieces = hold_down(d, view, pieces)
    print("ok   3 held Down: one drop and one reply; held Left walked back to column 1; "
          "pieces %s" % sorted(pieces.items()))
    if screenshot_path:
        shot.save_png(screenshot_path, *view.geometry)
        print("     the window mid-game saved to %s" % screenshot_path)

    if FRAMES in d.capabilities:
        d.step = "minimise"
        minimise_and_restore(d, wid, view, pieces, 1)

    if RESCALE in d.capabilities and not d.scale_apart:
        d.step = "scale 2"
        rescale(d, pieces, 1, 2)
        d.step = "scale 1"
        wid, view = rescale(d, pieces, 1, 1)

    d.step = "4 resize"
    if RESIZE in d.capabilities:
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
    close_about(d, wid, view, about)
    print("ok   6 F1: About dialog %dx%d with its gradient; Escape left it open, Return "
          "closed it" % ABOUT_SIZE)

    d.step = "7 outcome"
    box, moves = play_to_the_end(d, wid, view, 2)
    check_outcome_box(d, wid, view, box, moves, box_screenshot, title_width)

    d.step = "8 exit"
    quit_by_menu(d, "8 Alt+S, A")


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
                           "at scale %s, Down at column 1: red at (1,1) and one yellow reply"
                           % first)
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


@scenario("scale", needs={NATIVE, RESCALE})
def run_scale(d, binary, screenshot_path, box_screenshot):
    """The scale changed with a game in progress: 1 to 2, and 2 to 1.

    Each direction is tried, also after the other failed."""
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


@scenario("fractional", needs={NATIVE, RESCALE})
def run_fractional(d, binary, screenshot_path, box_screenshot):
    """Scales 1.25 and 1.5, with a game in progress and from the start.

    The picture is the client area's device pixels as the compositor shows
    them, laid out for that size and sharp; Right, Down and F2 play. The start
    at 1.25 is tried where the test places windows (TEST_PLACES)."""
    named = set()  # the desktop's known defects told so far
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
        wid, view, shot = fractional_view(d, scale, pieces, 1, "the pieces kept", named)
        print("ok   scale %s: %s; pieces kept, no colour the game never paints"
              % (scale, fractional_figures(view, scale)))
    d.step = "Right, Down and F2 at scale 1.5"
    d.press("Right")
    fractional_view(d, 1.5, pieces, 2, "Right: the selector above column 2", named)
    d.press("Down")
    wait_for_screen(d, lambda shot: drop_complaints(view, shot, pieces, 2, 2) +
                    exact_complaints(view, shot),
                    "at scale 1.5, Down at column 2: one red and one yellow more")
    d.press("F2")
    fractional_view(d, 1.5, {}, 1, "F2: an empty board", named)
    print("ok   scale 1.5: Right, Down and F2 play, the board whole and sharp")
    exit_by_menu(d)
    check_stderr(d)

    d.step = "start at scale 1.25"
    if TEST_PLACES not in d.capabilities:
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
    wid, view, shot = fractional_view(d, 1.25, {}, 1, "an empty board", named)
    print("ok   started at scale 1.25: %s" % fractional_figures(view, 1.25))
    d.press("Down")
    wait_for_screen(d, lambda shot: drop_complaints(view, shot, {}, 1, 1) +
                    exact_complaints(view, shot),
                    "at scale 1.25, Down at column 1: red at (1,1) and one yellow reply")
    print("ok   scale 1.25: Down plays, the board whole and sharp")
    exit_by_menu(d)
    check_stderr(d)


@scenario("windows", needs={INSTALLER})
def run_windows(d, setup, screenshot_path, box_screenshot):
    """The Windows program, installed by its installer, silently.

    The board sharp and laid out for the client area, the moves, a held Down,
    F2, the About dialog where the program puts it, the end by the menu; then
    the uninstaller, which must leave nothing of it behind."""
    d.start()
    d.step = "install"
    program = d.install(setup)
    values = [line.strip() for line in d.uninstall_values.splitlines()[2:] if line.strip()]
    print("ok   install: /S put %d files and folders in the prefix (the program %s, the "
          "Start-menu entry), and the uninstall key with:\n       %s"
          % (len(d.installed), program, "\n       ".join(values)))
    wid, shown = start_main_window(d, program, timeout=30)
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
    view = first_view(d, wid, exact=True)
    print("ok   start: the window titled Kolom-Zet %.1f s after the start, %s; the board laid "
          "out for it (outline at columns %d to %d, rows %d to %d), no colour the game never "
          "paints" % ((shown, view.describe()) +
                      board_edges(*view.client[2:])[0::2] + board_edges(*view.client[2:])[1::2]))

    d.step = "Right, Down"
    select_column(d, view, {}, 1, 2)
    pieces = first_drop(d, view, 2, "Right, Down: red at (2,1), the computer's reply at %s")

    d.step = "held keys"
    hold_right(d, view, pieces)
    shot, pieces = hold_down(d, view, pieces)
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
    close_about(d, wid, view, about)
    print("ok   F1: About dialog %dx%d at (%d, %d), centred on the screen's available area %s, "
          "with its gradient; Return closed it" % (geometry[2:] + geometry[:2] + (d.work_area(),)))

    d.step = "exit"
    quit_by_menu(d, "Alt+S, A")

    d.step = "uninstall"
    left, key_left = d.uninstall()
    unexplained = [path for path, reason in left if reason is None]
    if unexplained or key_left:
        raise Failure("after the uninstaller (/S): %s" % "; ".join(
            ["left in the prefix: %s" % ", ".join(unexplained)] * bool(unexplained) +
            ["the key %s is still there" % key for key in [d.uninstall_key] if key_left]))
    print("ok   uninstall: /S removed all %d files and folders it installed, the Start-menu "
          "entry and the uninstall key%s" % (len(d.installed), "".join(
              "; left: %s, %s" % (path, reason) for path, reason in left)))
