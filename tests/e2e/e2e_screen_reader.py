#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""End-to-end test of the real kolom-zet program as a blind player meets it.

Inside its own D-Bus session (it starts itself again under dbus-run-session)
it starts a private Xvfb with the accessibility bus (desktop_atspi.py), the
screen reader Orca with settings of its own and the program, plays one whole
game with real X key presses (xdotool) and checks two things after every step:
- what an AT-SPI client (pyatspi) reads: the board's description, the outcome
  box's text and title, the About window;
- what Orca said: every utterance is a "SPEECH OUTPUT:" line in its debug file.
Orca runs unchanged, in a PID namespace of its own: its launcher refuses to
start while it sees another process of this user named "orca", and ends such
processes when it starts with --replace or ends itself; there it sees only
itself. Its debug file is a pseudo-terminal, which Python's open() writes a
line at a time, where it writes a file in blocks of some kilobytes: so each
utterance can be read as soon as it is said.
The computer's replies are random, so the test accepts whichever outcome
comes and checks it against the board it has followed move by move.

Exit status 0 when every step passes, 1 at the first failing step, 77 (the
test skipped) when a tool it needs is missing. Run it with
the system python3: pyatspi is a Debian package.
"""

import argparse
import codecs
import os
import re
import signal
import subprocess
import sys
import threading
import time
import tty

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from desktop import read_log  # noqa: E402
from desktop_atspi import AccessibleX, find_board, run_test  # noqa: E402
from oracle import COLS, ROWS, lowest_free  # noqa: E402
from waiting import Failure  # noqa: E402

WIN_TEXT, LOSS_TEXT = "Proficiat.\nU hebt gewonnen.", "U hebt verloren."
DRAW_TEXT = "Gelijkspel, u hebt moedig gestreden."
WORDS = ["nul", "één", "twee", "drie", "vier", "vijf", "zes", "zeven"]
# One utterance in Orca's debug file.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{", re.S)
# The board's name and role, which Orca says with its state when it reads the
# focused board again (Orca 43), or not (Orca 48 and later).
BOARD_WORDS = re.compile(r"\s*Speelbord(?: canvas)?\.?\s*")


def spoken(name, role):
    """What Orca says for an object: its name and its role, in the words of
    any Orca version (43 says "push button" and "frame", 48 "button", 51 no
    word for a frame)."""
    words = {"button": r" (?:push )?button", "frame": r"(?: frame)?"}[role]
    return re.compile(re.escape(name) + words)


def in_own_pid_namespace(argv):
    """argv as the first process of a PID namespace of its own, with a /proc
    that shows that namespace only; all in it end when argv does. The new
    /proc is mounted private, and no other mount is changed: in a chroot, whose
    root is no mount, the root's propagation cannot be. A user who is not root
    makes the namespace in a user namespace of their own, mapped to
    themselves."""
    user = [] if os.getuid() == 0 else ["--map-current-user"]
    return ["unshare", "--pid", "--fork", "--mount-proc", "--propagation", "unchanged",
            "--kill-child"] + user + ["--"] + argv


class TerminalLog:
    """A pseudo-terminal whose output a thread copies into a file as it comes."""

    def __init__(self, path):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)  # what is written passes unchanged ("\n" stays "\n")
        self.path = os.ttyname(self.slave)
        self.file = open(path, "wb")
        self.thread = threading.Thread(target=self.copy, daemon=True)
        self.thread.start()

    def copy(self):
        while True:
            try:
                data = os.read(self.master, 1 << 16)
            except OSError:  # EIO: the terminal is closed on every side
                return
            if not data:
                return
            self.file.write(data)
            self.file.flush()

    def close(self):
        os.close(self.slave)
        self.thread.join(timeout=5)
        os.close(self.master)
        self.file.close()


def children(pid):
    """The process ids of pid's children."""
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


class ScreenReaderX(AccessibleX):
    """A bare Xvfb with the accessibility bus and Orca on it, and the program
    offering itself to them."""

    name = "xvfb with orca"
    TOOLS = AccessibleX.TOOLS + ("orca", "unshare")
    LOGS = ("orca.out",) + AccessibleX.LOGS

    def __init__(self):
        super().__init__()
        self.debug_path = self.log_path("orca-debug.out")
        self.debug_bytes = 0  # how much of the file has been read
        self.decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        self.debug_text = ""
        self.utterances = []
        self.parsed = 0  # how far debug_text has been read for utterances
        self.speech_read = 0  # utterances already looked at
        self.orca = None
        self.debug_log = None

    def start(self):
        super().start()
        # A fresh, empty preferences folder: Orca writes its defaults there
        # (speech on) and starts without its setup assistant. Without a speech
        # server it still logs every utterance.
        prefs = os.path.join(self.tmp, "orca")
        os.mkdir(prefs)
        self.debug_log = TerminalLog(self.debug_path)
        orca = self.orca = self.spawn(
            in_own_pid_namespace(["orca", "--debug-file", self.debug_log.path, "-u", prefs]),
            self.env, self.log_path("orca.out"), cwd=self.tmp)
        self.servers.append(orca)

        def started():
            if orca.poll() is not None:  # it refused to start: its output says why
                raise Failure("Orca ended with status %d before it started: %s"
                              % (orca.returncode, read_log(self.log_path("orca.out"))))
            return "Screen reader on." in " ".join(self.speech())

        self.wait_for(started, "timed out after 30 s waiting for Orca to start", 30)

    def stop(self):
        # unshare lets no signal through to the namespace it waits for: Orca,
        # its first process, is asked to end itself, and the namespace ends.
        if self.orca is not None and self.orca.poll() is None:
            for pid in children(self.orca.pid):
                os.kill(pid, signal.SIGTERM)
            try:
                self.orca.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass  # killed with the other servers, and the namespace with it
        super().stop()
        if self.debug_log is not None:
            self.debug_log.close()
            self.debug_log = None

    def speech(self):
        """Every utterance of Orca so far."""
        try:
            with open(self.debug_path, "rb") as f:
                f.seek(self.debug_bytes)
                piece = f.read()
        except OSError:
            piece = b""
        self.debug_bytes += len(piece)
        self.debug_text += self.decoder.decode(piece)  # a character cut in two waits
        for m in UTTERANCE.finditer(self.debug_text, self.parsed):
            self.utterances.append(m.group(1))
            self.parsed = m.end()
        return self.utterances

    def new_speech(self):
        lines = self.speech()
        fresh = lines[self.speech_read:]
        self.speech_read = len(lines)
        return fresh

    def keep_after(self, first, said, complete):
        """Leaves what Orca said after the first utterances of `said` that
        `complete` accepts to the next look: Orca may already have said the
        next step's words when a look reads them together with this one's."""
        upto = next(k for k in range(1, len(said) + 1) if complete(said[:k]))
        self.speech_read = first + upto

    def wait_speech(self, *parts, what):
        """Waits until Orca has said every part, in this order, in what it says
        from now on (one utterance or several); returns what it said up to the
        last part. A part is a text, or a pattern (spoken()) for words that
        differ between Orca versions."""
        first, said = self.speech_read, []

        def found(utterances):
            text, at = " ".join(utterances), 0
            for part in parts:
                if isinstance(part, str):
                    at = text.find(part, at)
                    if at < 0:
                        return None
                    at += len(part)
                else:
                    m = part.search(text, at)
                    if m is None:
                        return None
                    at = m.end()
            return text

        def look():
            said.extend(self.new_speech())
            return found(said)

        self.wait_for(look, lambda: "Orca did not say %r for %s; it said %r"
                      % ([p if isinstance(p, str) else p.pattern for p in parts], what, said))
        self.keep_after(first, said, found)
        return found(said[:self.speech_read - first])

    def wait_state(self, state, what, besides=()):
        """Waits until Orca has said the board's state `state`, and each of
        `besides` (texts or spoken() patterns: an outcome box), in any order.
        Each of `besides` counts only in an utterance of its own, not in one
        that tells the state: the loss box's "U hebt verloren." is also in the
        board's words. All it said from the last look until then must be the
        state, in part or whole, with the board's name and role, or one of
        `besides`: a state of before the key is a screen reader that is
        behind."""
        first, said = self.speech_read, []
        parts = (state,) + tuple(besides)

        def heard(part, utterance):
            if part is not state and state in utterance:
                return False
            return part in utterance if isinstance(part, str) else part.search(utterance)

        def look():
            said.extend(self.new_speech())
            return all(any(heard(p, u) for u in said) for p in parts)

        self.wait_for(look, lambda: "Orca did not say %r for %s; it said %r"
                      % ([p if isinstance(p, str) else p.pattern for p in parts], what, said))
        upto = max(next(i for i, u in enumerate(said) if heard(p, u)) for p in parts) + 1
        self.speech_read = first + upto  # what comes after is for the next look
        for utterance in said[:upto]:
            if any(heard(p, utterance) for p in besides):
                continue
            rest = BOARD_WORDS.sub(" ", utterance.replace(state, " ")).strip()
            if rest and rest not in state:
                raise Failure("for %s Orca said %r, which is not the board's state %r; it said %r"
                              % (what, utterance, state, said[:upto]))

    def wait_all(self, *parts, what):
        """Waits until Orca has said every part, in any order (Orca 43 says a
        label before the name and role, Orca 48 a description after them)."""
        first, said = self.speech_read, []

        def found(utterances):
            return all(part in " ".join(utterances) for part in parts)

        def look():
            said.extend(self.new_speech())
            return found(said)

        self.wait_for(look, lambda: "Orca did not say %r for %s; it said %r" % (parts, what, said))
        self.keep_after(first, said, found)


# ---------------------------------------------------------------- AT-SPI side


def description(acc):
    acc.clearCache()
    return acc.description


def board_size(acc):
    extents = acc.queryComponent().getExtents(0)  # in screen coordinates
    return extents.width, extents.height


def column_text(board, col):
    cells = [board.get((col, r)) for r in range(1, ROWS + 1)]
    parts = []
    for colour in ("rood", "geel"):
        if cells.count(colour):
            parts.append("%s %s" % (WORDS[cells.count(colour)], colour))
    free = cells.count(None)
    parts.append("%s vrij" % WORDS[free] if free else "vol")
    return "Kolom %d: %s." % (col, ", ".join(parts))


def has_four(board, cells, colour):
    """True when the cells form one straight line of at least four of colour."""
    if len(cells) < 4 or any(board.get(c) != colour for c in cells):
        return False
    steps = {(b[0] - a[0], b[1] - a[1]) for a, b in zip(cells, cells[1:])}
    return len(steps) == 1 and steps.pop() in {(1, 0), (0, 1), (1, 1), (1, -1)}


def completes_four(board, cell, colour):
    for dc, dr in ((1, 0), (0, 1), (1, 1), (1, -1)):
        run = 1
        for sign in (1, -1):
            c, r = cell[0] + sign * dc, cell[1] + sign * dr
            while board.get((c, r)) == colour:
                run += 1
                c, r = c + sign * dc, r + sign * dr
        if run >= 4:
            return True
    return False


def choose_column(board, turn):
    """A winning cell if there is one, else a block of the computer's, else
    across the board, so that the selection moves both ways."""
    free = [c for c in range(1, COLS + 1) if lowest_free(board, c) is not None]
    for colour in ("rood", "geel"):
        for c in free:
            if completes_four(board, (c, lowest_free(board, c)), colour):
                return c
    return next(c for c in [1 + turn * 2 % COLS] + free if c in free)


def line_cells(text):
    """The cells of every "… op een rij: kolom a rij b, …" part of a description."""
    lines = []
    for part in re.findall(r"op een rij: ([^;.]*)", text):
        lines.append([(int(c), int(r)) for c, r in re.findall(r"kolom (\d+) rij (\d+)", part)])
    return lines


def play(desk, pyatspi, board_acc, main_window):
    """Plays one game to its end; returns the outcome and the description at the end.
    After the first turn the window is resized three times, which must tell
    nothing: the next key's check would hear a move told again."""
    board = {}
    selected = 1
    for turn in range(COLS * ROWS):
        target = choose_column(board, turn)
        while selected != target:
            step = 1 if target > selected else -1
            desk.press("Right" if step > 0 else "Left")
            selected += step
            expected = column_text(board, selected)
            desk.wait_for(lambda: description(board_acc) == expected,
                          lambda: "the board reads %r, not %r" % (description(board_acc), expected))
            desk.wait_state(expected, what="the selection of column %d" % selected)
        before = description(board_acc)
        desk.press("Down")
        text = desk.wait_for(
            lambda: description(board_acc) != before and board_acc.description,
            "the board's description did not change after a drop in column %d" % selected)
        row = lowest_free(board, selected)
        mine = "U speelt kolom %d, rij %d." % (selected, row)
        if not text.startswith(mine):
            raise Failure("after the drop the board reads %r, not %r first" % (text, mine))
        board[(selected, row)] = "rood"
        reply = re.search(r"De computer speelt kolom (\d+), rij (\d+)\.", text)
        if reply:
            cell = (int(reply.group(1)), int(reply.group(2)))
            if cell[1] != lowest_free(board, cell[0]):
                raise Failure("the computer's piece %s is not the lowest free cell" % (cell,))
            board[cell] = "geel"
        over = "Druk op F2 voor een nieuw spel." in text
        # The outcome box may be told before the board (Orca 48 and later
        # speak the box's focus first).
        desk.wait_state(text, what="turn %d" % (turn + 1),
                        besides=box_speech(check_outcome(board, text)) if over else ())
        if turn == 0:
            menu = desk.geometry(main_window)[3] - board_size(board_acc)[1]
            for width, height in ((700, 600), (820, 680), (640, 540)):
                desk.resize(main_window, width, height)
                # The board fills the client area: its new size is the resize done.
                desk.wait_for(lambda: board_size(board_acc) == (width, height - menu),
                              "the board did not fill the window of %d x %d" % (width, height))
                # Orca drops a queued change of an object once a newer one of
                # the same kind comes: the next key's change would hide one
                # told by a resize. A pause lets Orca take each on its own.
                time.sleep(1)
        if over:
            return board, text
        if not reply:
            raise Failure("a turn without an end and without a reply: %r" % text)
        if not text.endswith(column_text(board, selected)):
            raise Failure("the board reads %r, not ending in %r"
                          % (text, column_text(board, selected)))
    raise Failure("no end of the game after %d drops" % (COLS * ROWS))


BOXES = {"won": (WIN_TEXT, "Kolom-Zet"), "lost": (LOSS_TEXT, "Kolom-Zet"),
         "draw": (DRAW_TEXT, "Kolom-zet")}  # text and title of each outcome box


def box_speech(outcome):
    """What Orca says for the outcome box: its role and title, its text, its button."""
    text, title = BOXES[outcome]
    return ("alert " + title, *text.split("\n"), spoken("OK", "button"))


def check_outcome(board, text):
    """The outcome the board tells must be what the followed board holds."""
    if "U hebt gewonnen met" in text:
        outcome, colour = "won", "rood"
    elif "U hebt verloren." in text:
        outcome, colour = "lost", "geel"
    elif "Gelijkspel: het bord is vol." in text:
        if len(board) != ROWS * COLS:
            raise Failure("a draw told with %d pieces on the board" % len(board))
        return "draw"
    else:
        raise Failure("the board tells no outcome: %r" % text)
    lines = line_cells(text)
    if not lines or not all(has_four(board, cells, colour) for cells in lines):
        raise Failure("the winning line %r of %r is not on the board %r" % (lines, text, board))
    return outcome


def role(value, name=None):
    """A search's test: an object of this role, and of this name if one is given."""
    return lambda a: a.getRole() == value and (name is None or a.name == name)


def run(desk, pyatspi):
    find = pyatspi.findDescendant
    app, frame, board_acc = find_board(desk, pyatspi)
    # What a window manager does when a window closes, this test does by hand
    # on the bare X server: the focus back to the main window.
    main_window = desk.find_window(r"^Kolom-Zet$", "main window")
    hidden = pyatspi.findAllDescendants(
        frame, lambda a: a.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX))
    if hidden:
        raise Failure("the hidden controls %s are offered" % [a.name for a in hidden])
    start = "Nieuw spel. U speelt met rood. Kolom 1: zes vrij."
    desk.wait_for(lambda: description(board_acc) == start,
                  lambda: "the board reads %r, not %r" % (description(board_acc), start))
    desk.wait_speech(spoken("Kolom-Zet", "frame"), what="the window at start")
    desk.wait_all(start, "Speelbord canvas", what="the board at start")

    board, text = play(desk, pyatspi, board_acc, main_window)
    outcome = check_outcome(board, text)
    print("outcome: %s after %d pieces" % (outcome, len(board)))

    box_text, box_title = BOXES[outcome]
    box = desk.wait_for(lambda: find(app, role(pyatspi.ROLE_ALERT)),
                        "no outcome box")
    if box.name != box_title:
        raise Failure("the outcome box is titled %r, not %r" % (box.name, box_title))
    label = find(box, lambda a: a.getRole() == pyatspi.ROLE_LABEL and a.name)
    if label is None or label.name != box_text:
        raise Failure("the outcome box reads %r, not %r" % (label and label.name, box_text))
    if find(box, role(pyatspi.ROLE_PUSH_BUTTON, "OK")) is None:
        raise Failure("the outcome box has no button OK")
    desk.press("Return")
    desk.wait_for(lambda: find(app, role(pyatspi.ROLE_ALERT)) is None,
                  "the outcome box did not close on Enter")
    desk.focus(main_window)
    desk.wait_all(text, "Speelbord canvas", what="the board after the outcome box")

    desk.press("F1")
    about = desk.wait_for(lambda: find(app, role(pyatspi.ROLE_DIALOG)),
                          "no About window")
    said = desk.wait_speech("Kolom-Zet", "Versie 1.0", "\u00a9 2026 het Kolom-Zet-team",
                            what="the About window")
    desk.wait_speech(spoken("OK", "button"), what="the way to close the About window")
    ok = find(about, role(pyatspi.ROLE_PUSH_BUTTON, "OK"))
    if ok is None:
        raise Failure("the About window %r offers no button OK" % said)
    desk.press("Return")
    desk.wait_for(lambda: find(app, role(pyatspi.ROLE_DIALOG)) is None,
                  "the About window did not close on Enter")
    desk.focus(main_window)

    desk.press("F2")
    desk.wait_speech(start, what="a new game on F2")
    desk.wait_for(lambda: description(board_acc) == start,
                  lambda: "the board reads %r, not %r" % (description(board_acc), start))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--speech-log", help="where to save what Orca said")
    args = parser.parse_args()

    def failed(desk, failure):
        print("--- Orca's debug output, its end:\n" + "\n".join(
            line for line in desk.debug_text.splitlines() if line[:2].isdigit())[-3000:])

    def done(desk):
        lines = desk.speech()
        if args.speech_log:
            with open(args.speech_log, "w") as f:
                f.write("\n".join(lines) + "\n")
        print("Orca said:\n  " + "\n  ".join(lines))

    return run_test(__file__, ScreenReaderX, args.binary, run, failed, done)


if __name__ == "__main__":
    sys.exit(main())
