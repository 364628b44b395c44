# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a Windows screen reader and magnifier get from the Windows program,
read under Wine 10 by a UI Automation client of our own (uia_client.exe):

    uia_wine.py --program Kolom-Zet.exe --client uia_client.exe [--keep DIR]

On a private Xvfb, in a private Wine prefix, the program runs with Wine's log
of its UI Automation calls (WINEDEBUG=+uiautomation) and the client beside it
reads the board and presses Right, Right, Left and Down, then plays on to the
end of the game. The checks:

- the board, "Speelbord" (ControlType 50025), holds the keyboard focus at
  start and after each key, and its FullDescription tells the start and each
  key's news in Dutch;
- each key raised exactly one notification (UiaRaiseNotificationEvent), and
  its text is the board's new description, the words Orca speaks on Linux;
  no RangeValue change and no focus change. Wine 10 delivers no event to a
  client, but logs every raise call with what was passed: the log is read;
- the board's children are the selector's places "Kolom 1".."Kolom 7"
  (ListItem), each over the disc's place above its column. Each Right and
  Left raised one selection (UiaRaiseAutomationEvent,
  UIA_SelectionItem_ElementSelectedEventId), and Wine gave it to the
  client: from the new column's place, which lies over the selector disc (a
  magnifier follows it); no other key raised one. IsSelected is checked
  where it can be read: Wine 10's client cannot;
- at the end of the game, the last notification tells the outcome and "Druk
  op F2 voor een nieuw spel.", and the box that opens is read: its text is
  the outcome's, and the keyboard focus is on its button OK.

Every check is made and told; the exit code is 1 when any failed, 77 when
Wine 10, Xvfb or the files are missing. Meant for a fresh Debian 13 root
(scripts/test-uia-wine10), where Wine is Wine 10.
"""

import argparse
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

ROWS, COLS = 6, 7
BOARD = "Speelbord"
BOARD_TYPE = "50025"  # UIA_CustomControlTypeId: Qt's Canvas role
PLACE_TYPE = "50007"  # UIA_ListItemControlTypeId
TEXT_TYPE = "50020"  # UIA_TextControlTypeId
BUTTON_TYPE = "50000"  # UIA_ButtonControlTypeId
FOCUS_CHANGED = 20005  # UIA_AutomationFocusChangedEventId
SELECTED = 20012  # UIA_SelectionItem_ElementSelectedEventId
RANGE_VALUE = 30047  # UIA_RangeValueValuePropertyId
IS_SELECTED = 30079  # UIA_SelectionItemIsSelectedPropertyId
# The keys pressed, one after the other, and the column selected after each.
KEYS = (("Right", 2), ("Right", 3), ("Left", 2), ("Down", 2))
START_TEXT = "Nieuw spel. U speelt met rood. Kolom 1: zes vrij."
# Seconds the program and the client may take to start, and one answer.
START_WAIT = 60
ANSWER_WAIT = 30
# Seconds the game played on to its end may take: a game has at most 21
# drops of the player's, and a drop in a full column or a move besides.
PLAY_WAIT = 60
NEW_GAME_HINT = "Druk op F2 voor een nieuw spel."
# Each outcome: the board's words for it, the box's text and its title.
OUTCOMES = {
    "won": ("U hebt gewonnen met ", "Proficiat.\nU hebt gewonnen.", "Kolom-Zet"),
    "lost": ("U hebt verloren. De computer heeft ", "U hebt verloren.", "Kolom-Zet"),
    "draw": ("Gelijkspel: het bord is vol.", "Gelijkspel, u hebt moedig gestreden.", "Kolom-zet"),
}


def skip(why):
    print("skip uia_wine: %s" % why)
    sys.exit(77)


# ---------------------------------------------------------------- the board's texts


def expected_text(key, col, answer):
    """The board's description after key, selecting col; for Down, the
    computer's reply read from the answer: (text, None) or (None, why)."""
    if key in ("Right", "Left"):
        return "Kolom %d: zes vrij." % col, None
    # The first drop lands in row 1; the computer's reply anywhere, on top of
    # it in the same column.
    seen = answer.get("board.description", "")
    reply = re.match(r"U speelt kolom %d, rij 1\. De computer speelt kolom ([1-7]), rij ([12])\. "
                     % col, seen)
    if not reply:
        return None, "no \"U speelt kolom %d, rij 1. De computer speelt kolom C, rij R.\"" % col
    c, r = int(reply.group(1)), int(reply.group(2))
    if r != (2 if c == col else 1):
        return None, "the computer's reply kolom %d, rij %d lands in no free cell" % (c, r)
    holds = "één rood, één geel, vier vrij" if c == col else "één rood, vijf vrij"
    return ("U speelt kolom %d, rij 1. De computer speelt kolom %d, rij %d. Kolom %d: %s."
            % (col, c, r, col, holds)), None


# ---------------------------------------------------------------- the board's layout


def nearest(v):
    return int(round(v))  # half to even, as the program rounds


def selector_disc(w, h, col):
    """The selector disc above col on a board of w x h pixels: its centre
    (x, y) from the board's top left corner, its radius and the gap between
    two holes. The board's rectangle is 1/61 of the surface in from each side;
    its top leaves one of Rows + 1 bands for the selector; the holes are
    spaced by both the width and the height, sized by the smaller."""
    left, right = nearest(w / 61), nearest(w * 60 / 61)
    top, bottom = nearest((59 / 61 / (ROWS + 1) + 1 / 61) * h), nearest(h * 60 / 61)
    gap = nearest((right - left) / 61)
    by_width = nearest((right - left) / COLS / 2 - gap)
    by_height = nearest((bottom - top) / ROWS / 2 - gap)
    radius = min(by_width, by_height)
    x = left + (2 * col - 1) * (by_width + gap)
    top_row_y = top + by_height + gap  # the centre of the top row of holes
    return (x, top_row_y - 2 * (radius + gap)), radius, gap


# The copy of the formulas must be right: a 600 x 480 surface has known places.
assert selector_disc(600, 480, 4) == ((297, 41), 23, 10)


def rect_over_disc(rect, board, col):
    """Why rect (x, y, w, h on the screen) does not lie over the selector disc
    above col on the board at board (x, y, w, h), or None when it does: it
    must hold the disc and stay inside its place, the square of the disc and
    the gap around it (a pixel of rounding either way)."""
    (cx, cy), radius, gap = selector_disc(board[2], board[3], col)
    cx, cy = cx + board[0], cy + board[1]
    x0, y0, x1, y1 = rect[0], rect[1], rect[0] + rect[2], rect[1] + rect[3]
    disc = (cx - radius, cy - radius, cx + radius, cy + radius)
    place = (cx - radius - gap, cy - radius - gap, cx + radius + gap, cy + radius + gap)
    holds = x0 <= disc[0] + 1 and y0 <= disc[1] + 1 and x1 >= disc[2] - 1 and y1 >= disc[3] - 1
    inside = (x0 >= place[0] - 1 and y0 >= place[1] - 1 and x1 <= place[2] + 1
              and y1 <= place[3] + 1)
    if holds and inside:
        return None
    return ("%s does not lie over the selector disc above column %d, centre (%d, %d) radius %d "
            "(its place %s)" % (",".join(map(str, rect)), col, cx, cy, radius,
                                ",".join(map(str, (place[0], place[1], place[2] - place[0],
                                                   place[3] - place[1])))))


# ---------------------------------------------------------------- Wine's log


def wine_string(text):
    """A string as Wine's debugstr_w writes it: L"..." with \\n, \\r, \\t,
    \\" and \\\\, and \\XXXX (four hex digits) for any other character that
    is not printable ASCII; "..." after it when cut short. (text, cut), or
    (None, False) for no such string."""
    m = re.fullmatch(r'L"(.*)"(\.\.\.)?', text)
    if not m:
        return None, False
    out, body, i = [], m.group(1), 0
    while i < len(body):
        if body[i] != "\\" or i + 1 == len(body):
            out.append(body[i])
            i += 1
        elif body[i + 1] in 'nrt"\\':
            out.append({"n": "\n", "r": "\r", "t": "\t"}.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            out.append(chr(int(body[i + 1:i + 5], 16)))
            i += 5
    return "".join(out), bool(m.group(2))


# The decoding must be right: a line of Wine 10's log.
assert wine_string(r'L"Kolom 2: \00e9\00e9n rood, \"x\"."') == ('Kolom 2: één rood, "x".', False)


RAISE = re.compile(r"^[0-9a-f]{4}:(?:fixme|trace):uiautomation:(UiaRaise\w+) (.*)$")


def raise_calls(log):
    """The UiaRaise... calls in a piece of Wine's log: (function, arguments, line)."""
    return [(m.group(1), m.group(2), line) for line in log.splitlines()
            for m in [RAISE.match(line)] if m]


def notification_text(args):
    """The display string of a UiaRaiseNotificationEvent line's arguments."""
    m = re.search(r'(L".*"(?:\.\.\.)?), (?:L".*"|NULL)\)(?:: stub)?$', args)
    if not m:
        # The activity id may be cut short too: the display string is first.
        m = re.search(r', (L".*?(?<!\\)"(?:\.\.\.)?)', args)
    return wine_string(m.group(1)) if m else (None, False)


def event_id(args):
    m = re.match(r"\(([0-9A-Fa-f]+), (\d+)\)", args)
    return int(m.group(2)) if m else None


def unescape(value):
    """A value of the client's as it came: it writes \\\\, \\t, \\n and \\r."""
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "n": "\n", "r": "\r"}.get(m.group(1),
                                                                            m.group(1)), value)


assert unescape(r"a\nb\\n\r") == "a\nb\\n\r"


# ---------------------------------------------------------------- the run


class Run:
    def __init__(self, program, client, keep):
        self.tmp = keep or tempfile.mkdtemp(prefix="kz-uia-")
        os.makedirs(self.tmp, exist_ok=True)
        self.keep = bool(keep)
        self.program, self.client = program, client
        self.procs = []
        self.failures = []
        self.app_log = os.path.join(self.tmp, "app.err")

    def ok(self, what):
        print("ok   %s" % what)

    def fail(self, what):
        print("FAIL %s" % what)
        self.failures.append(what)

    def spawn(self, argv, env, log, **kw):
        with open(os.path.join(self.tmp, log), "wb") as out:
            proc = subprocess.Popen(argv, env=env, stdout=kw.pop("stdout", out), stderr=out,
                                    stdin=kw.pop("stdin", subprocess.DEVNULL), **kw)
        self.procs.append(proc)
        return proc

    def start_display(self):
        read_fd, write_fd = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                    "-nolisten", "tcp", "-noreset"], dict(os.environ), "xvfb.log",
                   pass_fds=(write_fd,))
        os.close(write_fd)
        text = b""
        deadline = time.monotonic() + 10
        while not text.endswith(b"\n"):
            if time.monotonic() > deadline or not select.select([read_fd], [], [], 10)[0]:
                raise SystemExit("uia_wine: Xvfb named no display within 10 s")
            piece = os.read(read_fd, 64)
            if not piece:
                raise SystemExit("uia_wine: Xvfb ended before naming a display")
            text += piece
        os.close(read_fd)
        return ":" + text.decode().strip()

    def start(self):
        display = self.start_display()
        home = os.path.join(self.tmp, "home")
        os.makedirs(home, exist_ok=True)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
            "LANG": "C.UTF-8", "DISPLAY": display,
            "WINEPREFIX": os.path.join(self.tmp, "prefix"), "WINEARCH": "win64",
            # No offer of Wine's .NET and HTML engines, and no debugger that
            # waits when a program crashes: the crash ends it.
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winedbg.exe=d",
            "WINEDEBUG": "-all",
        }
        started = time.monotonic()
        self.procs.append(subprocess.Popen(["wineserver", "-f", "-p"], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        subprocess.run(["wine", "wineboot", "-i"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120, check=True)
        print("     Wine prefix made in %.1f s" % (time.monotonic() - started))
        # Every UI Automation call the program makes, the raise calls among
        # them, to its stderr.
        self.app = self.spawn(["wine", self.program], dict(self.env, WINEDEBUG="+uiautomation"),
                              "app.err")
        self.uia = self.spawn(["wine", self.client], self.env, "client.err",
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.pending = b""

    def ask(self, command, wait=ANSWER_WAIT):
        """The client's answer to command: its fields (the last of each name,
        "element" and "event" as lists)."""
        with open(os.path.join(self.tmp, "client.out"), "a", encoding="utf-8") as out:
            out.write("> %s\n" % command)
        self.uia.stdin.write(command.encode() + b"\n")
        self.uia.stdin.flush()
        fields, deadline = {"element": [], "event": []}, time.monotonic() + wait
        while True:
            while b"\n" not in self.pending:
                if time.monotonic() > deadline:
                    raise SystemExit("uia_wine: the client did not answer %r within %d s"
                                     % (command, wait))
                if select.select([self.uia.stdout], [], [], 0.2)[0]:
                    piece = os.read(self.uia.stdout.fileno(), 65536)
                    if not piece:  # its end
                        try:
                            self.uia.wait(timeout=10)
                        except subprocess.TimeoutExpired:
                            pass
                        raise SystemExit("uia_wine: the client ended (exit code %s) before "
                                         "answering %r: %s" % (self.uia.returncode, command,
                                                               self.read("client.err")[-2000:]))
                    self.pending += piece
            line, self.pending = self.pending.split(b"\n", 1)
            line = line.decode("utf-8", errors="replace").rstrip("\r")
            # What the client said, kept with the logs.
            with open(os.path.join(self.tmp, "client.out"), "a", encoding="utf-8") as out:
                out.write(line + "\n")
            if line == "done":
                return fields
            name, _, value = line.partition("\t")
            value = unescape(value)
            if name in ("element", "event"):
                fields[name].append(value)
            else:
                fields[name] = value

    def read(self, name):
        try:
            with open(os.path.join(self.tmp, name), "rb") as f:
                return f.read().decode("utf-8", errors="replace")
        except OSError:
            return ""

    def log_size(self):
        try:
            return os.path.getsize(self.app_log)
        except OSError:
            return 0

    def log_since(self, offset):
        with open(self.app_log, "rb") as f:
            f.seek(offset)
            return f.read().decode("utf-8", errors="replace")

    def stop(self):
        if getattr(self, "uia", None) and self.uia.poll() is None:
            try:
                self.uia.stdin.write(b"quit\n")
                self.uia.stdin.close()
                self.uia.wait(timeout=10)
            except (OSError, subprocess.TimeoutExpired):
                pass
        if getattr(self, "env", None):
            subprocess.run(["wineserver", "-k"], env=self.env, timeout=30,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for proc in self.procs[::-1]:
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
        if not self.keep:
            shutil.rmtree(self.tmp, ignore_errors=True)


def rect(text):
    try:
        values = tuple(int(v) for v in text.split(","))
    except ValueError:
        return None
    return values if len(values) == 4 else None


def elements(answer):
    """The client's element lines: depth|Name|ControlType|BoundingRectangle|
    HasKeyboardFocus|IsSelected, as dicts; a name may hold a "|"."""
    out = []
    for line in answer["element"]:
        parts = line.split("|")
        if len(parts) < 6:
            continue
        out.append({"depth": int(parts[0]), "name": "|".join(parts[1:-4]), "type": parts[-4],
                    "rect": parts[-3], "focused": parts[-2] == "1", "selected": parts[-1]})
    return out


def focused(answer):
    """The element with the keyboard focus: the deepest that has it (Wine's
    GetFocusedElement gives the desktop), or None."""
    have = [e for e in elements(answer) if e["focused"]]
    return max(have, key=lambda e: e["depth"]) if have else None


def board_children(answer):
    """The board's children: the elements one level below the first element
    named Speelbord, up to the next one not below it."""
    children, depth = [], None
    for e in elements(answer):
        if depth is None:
            if e["name"] == BOARD:
                depth = e["depth"]
        elif e["depth"] <= depth:
            break
        elif e["depth"] == depth + 1:
            children.append(e)
    return children


def describe(e):
    return "%r (ControlType %s) at %s" % (e["name"], e["type"], e["rect"])


class Checks:
    """The checks of the board and of each key."""

    def __init__(self, run):
        self.run = run
        self.board_rect = None  # the board's rectangle at start: the window stays
        self.told_unread = False

    def focus(self, when, answer):
        e = focused(answer)
        if e is not None and e["name"] == BOARD and e["type"] == BOARD_TYPE:
            self.run.ok("%s: the keyboard focus is on %s (HasKeyboardFocus, %s of the "
                        "window's elements); GetFocusedElement gives %s"
                        % (when, describe(e), answer.get("focus.count"),
                           answer.get("focused_element")))
        else:
            self.run.fail("%s: the keyboard focus is not on %s (ControlType %s) but on %s"
                          % (when, BOARD, BOARD_TYPE, describe(e) if e else "nothing"))

    def over_disc(self, when, what, e, col, answer, ok):
        place = rect(e["rect"])
        board = rect(answer.get("board.rect", "")) or self.board_rect
        if place is None or board is None:
            self.run.fail("%s: no rectangle for %s (%r) or the board (%r)"
                          % (when, what, e["rect"], answer.get("board.rect")))
            return
        off = rect_over_disc(place, board, col)
        if off:
            self.run.fail("%s: %s %r: %s" % (when, what, e["name"], off))
        else:
            (cx, cy), radius, _ = selector_disc(board[2], board[3], col)
            ok("%s: %s is %r at %s, over the selector disc centred at (%d, %d), radius %d"
               % (when, what, e["name"], e["rect"], cx + board[0], cy + board[1], radius))

    def places(self, when, answer, col, first=False):
        """The board's children, the selector's places, and the selected one."""
        places = board_children(answer)
        names = ["Kolom %d" % c for c in range(1, COLS + 1)]
        if first or [p["name"] for p in places] != names:
            kinds = sorted(set(p["type"] for p in places))
            if [p["name"] for p in places] == names and kinds == [PLACE_TYPE]:
                self.run.ok("%s: the board's children are %s, ControlType %s"
                            % (when, ", ".join(names), PLACE_TYPE))
            else:
                self.run.fail("%s: the board's children are %s, expected %s, ControlType %s"
                              % (when, [(p["name"], p["type"]) for p in places], names,
                                 PLACE_TYPE))
        if first:
            # Each place where the disc stands when its column is selected.
            failures = len(self.run.failures)
            for c, place in enumerate(places, 1):
                self.over_disc(when, "the place of column %d" % c, place, c, answer,
                               lambda what: None)
            if places and len(self.run.failures) == failures:
                self.run.ok("%s: each lies over the selector disc's place above its column: %s"
                            % (when, " ".join(p["rect"] for p in places)))
        values = [p["selected"] for p in places]
        if not all(v in ("0", "1") for v in values):
            # Wine 10 has no type for the property: its client cannot read it
            # ("No type info for prop_id 30079"), nor the pattern
            # (GetCurrentPatternAs is a stub). The selection event tells it.
            if not self.told_unread:
                print("     IsSelected (%d) cannot be read here: %s; the selection is read "
                      "from the selection events" % (IS_SELECTED, sorted(set(values))))
                self.told_unread = True
            return
        chosen = [p for p in places if p["selected"] == "1"]
        if len(chosen) != 1 or chosen[0]["name"] != "Kolom %d" % col:
            self.run.fail("%s: the selected places (IsSelected) are %s, expected Kolom %d alone"
                          % (when, [p["name"] for p in chosen], col))
        else:
            self.over_disc(when, "the one selected place (IsSelected)", chosen[0], col, answer,
                           self.run.ok)

    def selections(self, key, col, answer, quiet=False, moved=None):
        """The selection events the client was given during key: for Right
        and Left (moved) one, of the new column's place, over the disc; none
        for another key."""
        ok = (lambda what: None) if quiet else self.run.ok
        moved = key in ("Right", "Left") if moved is None else moved
        if answer.get("events.error"):
            self.run.fail("%s: the client hears no events: %s" % (key, answer["events.error"]))
            return
        given = []
        for line in answer["event"]:
            parts = line.split("|")
            if len(parts) >= 5:
                given.append({"id": parts[0], "name": "|".join(parts[1:-3]), "type": parts[-3],
                              "rect": parts[-2], "path": parts[-1]})
        if not moved:
            if given:
                self.run.fail("%s: selection events though the selector stayed: %s"
                              % (key, answer["event"]))
            else:
                ok("%s: no selection event: the selector stayed" % key)
            return
        if len(given) != 1:
            self.run.fail("%s: the client was given %d selection events (%d), expected one of "
                          "Kolom %d: %s" % (key, len(given), SELECTED, col, answer["event"]))
            return
        e = given[0]
        if (e["id"] != str(SELECTED) or e["name"] != "Kolom %d" % col or e["type"] != PLACE_TYPE
                or not e["path"].startswith(BOARD + " < ")):
            self.run.fail("%s: the selection event the client was given is %s, expected %d of "
                          "Kolom %d (ControlType %s) in %s" % (key, answer["event"][0], SELECTED,
                                                               col, PLACE_TYPE, BOARD))
            return
        ok("%s: the client was given one selection event (%d), of %s, a child of %s"
           % (key, SELECTED, describe(e), BOARD))
        self.over_disc(key, "the place selected", e, col, answer, ok)

    def raised(self, key, col, words, log, quiet=False, box=False, moved=None):
        """The raise calls of one key: one notification with words (cut short
        in the log at most), no RangeValue change, no focus change unless a
        box opens; for Right and Left (moved) one selection, and none for
        other keys.
        The notification's text, or None. Quiet: the calls and what passed
        untold."""
        calls = raise_calls(log)
        ok = (lambda what: None) if quiet else self.run.ok
        if not quiet:
            print("     %s raised %d UI Automation event(s), as Wine logs them:%s"
                  % (key, len(calls), "".join("\n       " + line for _, _, line in calls)))
        notes = [notification_text(args) for name, args, _ in calls
                 if name == "UiaRaiseNotificationEvent"]
        said = None
        if len(notes) != 1:
            self.run.fail("%s: %d notifications (UiaRaiseNotificationEvent) raised, expected "
                          "one with %r" % (key, len(notes), words))
        else:
            said, cut = notes[0]
            if said is None:
                self.run.fail("%s: a notification whose text the log does not show" % key)
            elif said == words or (cut and words.startswith(said)):
                ok("%s: one notification, %r%s" % (key, said, " (cut short in the log)"
                                                   if cut else ""))
            else:
                self.run.fail("%s: the notification says %r, expected %r" % (key, said, words))
        changes = [line for name, args, line in calls
                   if name == "UiaRaiseAutomationPropertyChangedEvent"
                   and event_id(args) == RANGE_VALUE]
        if changes:
            self.run.fail("%s: a RangeValue change (%d) raised: %s" % (key, RANGE_VALUE, changes))
        focus = [line for name, args, line in calls
                 if name == "UiaRaiseAutomationEvent" and event_id(args) == FOCUS_CHANGED]
        if focus and not box:
            self.run.fail("%s: a focus change raised (%d): %s" % (key, FOCUS_CHANGED, focus))
        selections = [line for name, args, line in calls
                      if name == "UiaRaiseAutomationEvent" and event_id(args) == SELECTED]
        if moved is None:
            moved = key in ("Right", "Left")
        wanted = 1 if moved else 0
        if len(selections) != wanted:
            self.run.fail("%s: %d selections (UiaRaiseAutomationEvent %d) raised, expected %d"
                          % (key, len(selections), SELECTED, wanted))
        elif wanted:
            ok("%s: one selection raised (UiaRaiseAutomationEvent %d)" % (key, SELECTED))
        return said

    def key(self, key, col, answer, log):
        if answer.get("error"):
            self.run.fail("%s: the client: %s" % (key, answer["error"]))
        text = answer.get("board.description")
        expected, why = expected_text(key, col, answer)
        if expected is None:
            self.run.fail("%s: the board's FullDescription reads %r: %s" % (key, text, why))
        elif text != expected:
            self.run.fail("%s: the board's FullDescription reads %r, expected %r"
                          % (key, text, expected))
        else:
            self.run.ok("%s: the board's FullDescription reads %r" % (key, text))
        self.focus(key, answer)
        self.raised(key, col, expected or text or "", log)
        self.selections(key, col, answer)
        self.places(key, answer, col)


# ---------------------------------------------------------------- the game played on


class Model:
    """The board as its descriptions tell it: each column's discs from the
    bottom, "r" (the player's) and "g" (the computer's)."""

    def __init__(self):
        self.cols = {c: [] for c in range(1, COLS + 1)}

    def drops(self, text):
        """The moves text tells, put on the board: None, or why they do not fit."""
        for who, pattern in (("r", r"U speelt kolom ([1-7]), rij ([1-6])\."),
                             ("g", r"De computer speelt kolom ([1-7]), rij ([1-6])\.")):
            m = re.search(pattern, text)
            if not m:
                if who == "r":
                    return "no move of the player's in %r" % text
                continue
            c, r = int(m.group(1)), int(m.group(2))
            if r != len(self.cols[c]) + 1:
                return "%s lands in row %d of column %d, which holds %d" % (
                    m.group(0), r, c, len(self.cols[c]))
            self.cols[c].append(who)
        return None

    def at(self, c, r):
        return self.cols[c][r - 1] if 1 <= c <= COLS and 1 <= r <= len(self.cols[c]) else None

    def lines_wrong(self, text, who):
        """Why the lines text tells ("vier op een rij: kolom 1 rij 1, ... en
        kolom 4 rij 1; en ...") are not straight lines of four or more of
        who's discs on the board, or None."""
        told = re.findall(r"(\w+) op een rij: ((?:kolom [1-7] rij [1-6](?:, | en |))+)", text)
        if not told:
            return "no line in %r" % text
        words = ["nul", "één", "twee", "drie", "vier", "vijf", "zes", "zeven"]
        for count, cells in told:
            at = [tuple(map(int, m)) for m in re.findall(r"kolom ([1-7]) rij ([1-6])", cells)]
            steps = {(b[0] - a[0], b[1] - a[1]) for a, b in zip(at, at[1:])}
            if (len(at) < 4 or count != words[len(at)] or len(steps) != 1
                    or steps.pop() not in ((1, 0), (0, 1), (1, 1), (1, -1))):
                return "%r is no straight line of %s cells" % (cells, count)
            if any(self.at(c, r) != who for c, r in at):
                return "%r holds %s" % (cells, [self.at(c, r) for c, r in at])
        return None


def _lines_told_right():
    model = Model()
    for text in ("U speelt kolom 1, rij 1. De computer speelt kolom 3, rij 1.",
                 "U speelt kolom 1, rij 2. De computer speelt kolom 4, rij 1.",
                 "U speelt kolom 1, rij 3. De computer speelt kolom 5, rij 1."):
        assert model.drops(text) is None
    assert model.drops("U speelt kolom 1, rij 3.") is not None  # row 3 holds a disc
    assert model.drops("U speelt kolom 2, rij 1. De computer speelt kolom 6, rij 1.") is None
    told = ("De computer heeft vier op een rij: kolom 3 rij 1, kolom 4 rij 1, kolom 5 rij 1 en "
            "kolom 6 rij 1. Druk op F2 voor een nieuw spel.")
    assert model.lines_wrong(told, "g") is None
    assert model.lines_wrong(told, "r") is not None
    assert model.lines_wrong(told.replace("kolom 6", "kolom 2"), "g") is not None


# The reading of the board's words must be right: a game the computer won.
_lines_told_right()


def play_on(run, checks, col, text):
    """Plays from column col, the board described by text, to the end: Down
    in the selected column, a move right (left past column 7) when it is
    full. Each key is checked as the first ones are, quietly: its
    notification and selections. The outcome's name, or None."""
    model = Model()
    why = model.drops(text)
    if why:
        run.fail("play on: the first drop: %s" % why)
        return None
    step, presses, full = 1, 0, 0
    failures = len(run.failures)

    def press(key, col):
        """The key pressed in column col (the new one for Right and Left):
        the board's description and the key's log."""
        offset = run.log_size()
        answer = run.ask("press " + key)
        text = answer.get("board.description", "")
        if answer.get("error"):
            run.fail("play on: %s in column %d: the client: %s (the board reads %r)"
                     % (key, col, answer["error"], text))
            return None, None, ""
        return answer, text, run.log_since(offset)

    deadline = time.monotonic() + PLAY_WAIT
    while time.monotonic() < deadline:
        answer, text, log = press("Down", col)
        presses += 1
        if text is None:
            return None
        if text.startswith("Kolom %d is vol, kies een andere kolom." % col):
            full += 1
            checks.raised("play on: Down in the full column %d" % col, col, text, log, quiet=True)
            checks.selections("play on: Down in the full column %d" % col, col, answer, quiet=True)
            if not 1 <= col + step <= COLS:
                step = -step
            key = "Right" if step > 0 else "Left"
            col += step
            answer, text, log = press(key, col)
            presses += 1
            if text is None:
                return None
            if not text.startswith("Kolom %d: " % col):
                run.fail("play on: %s to column %d: the board reads %r" % (key, col, text))
                return None
            what = "play on: %s to column %d" % (key, col)
            checks.raised(what, col, text, log, quiet=True, moved=True)
            checks.selections(what, col, answer, quiet=True, moved=True)
            continue
        why = model.drops(text)
        if why:
            run.fail("play on: Down in column %d: %s" % (col, why))
            return None
        if NEW_GAME_HINT not in text:
            checks.raised("play on: Down in column %d" % col, col, text, log, quiet=True)
            checks.selections("play on: Down in column %d" % col, col, answer, quiet=True)
            continue
        if len(run.failures) == failures:
            run.ok("play on: each of the %d keys before the last raised one notification, the "
                   "board's new description; each Right or Left one selection, of the new "
                   "column's place over the disc, and no other key one" % (presses - 1))
        outcome = next((name for name, (words, _, _) in OUTCOMES.items() if words in text), None)
        print("     played on: %d key(s), %d drop(s) in a full column, the game over in "
              "column %d" % (presses, full, col))
        if outcome is None:
            run.fail("play on: the game is over, but no outcome in %r" % text)
            return None
        if outcome != "draw":
            why = model.lines_wrong(text, "r" if outcome == "won" else "g")
        elif any(len(discs) < ROWS for discs in model.cols.values()):
            why = "the board is not full: %s" % model.cols
        if why:
            run.fail("play on: the outcome told, %r: %s" % (text, why))
        else:
            run.ok("play on: the outcome (%s) agrees with the board the descriptions told"
                   % outcome)
        said = checks.raised("the last Down", col, text, log, box=True)
        checks.selections("the last Down", col, answer)
        if said is not None and said.endswith(NEW_GAME_HINT) and said == text:
            run.ok("the last notification before the box is the board's description, which "
                   "tells the outcome and ends with %r" % NEW_GAME_HINT)
        else:
            run.fail("the last notification before the box, %r, is not the board's "
                     "description %r ending with %r" % (said, text, NEW_GAME_HINT))
        return outcome
    run.fail("play on: no end of the game within %d s (%d keys)" % (PLAY_WAIT, presses))
    return None


def flat(text):
    return " ".join(text.split())


def check_box(run, outcome, answer):
    if answer.get("error"):
        run.fail("the box: the client: %s" % answer["error"])
        return
    _, text, title = OUTCOMES[outcome]
    print("     the box: %r, window class %s, owned by the main window: %s, at %s"
          % (answer.get("box.title"), answer.get("box.class"),
             "yes" if answer.get("box.owned") == "1" else "no", answer.get("window.client")))
    for e in elements(answer):
        print("       %s%s%s%s" % ("  " * e["depth"], describe(e),
                                   " focused" if e["focused"] else "",
                                   " selected" if e["selected"] == "1" else ""))
    if answer.get("box.title") == title:
        run.ok("the box is titled %r" % title)
    else:
        run.fail("the box is titled %r, expected %r for the outcome %s"
                 % (answer.get("box.title"), title, outcome))
    texts = [e for e in elements(answer) if e["type"] == TEXT_TYPE and e["name"]]
    known = [e for e in texts if flat(e["name"]) in (flat(t) for _, t, _ in OUTCOMES.values())]
    if len(known) != 1 or flat(known[0]["name"]) != flat(text):
        run.fail("the box's text elements are %s, expected one %r"
                 % ([e["name"] for e in texts], text))
    else:
        name = known[0]["name"]
        how = ""
        if "\n" in text:
            first, last = text.split("\n")
            between = name[len(first):len(name) - len(last)]
            how = ", its line break as %s" % {"\n": "a line feed", "\r\n": "CR LF",
                                              " ": "a space"}.get(between, repr(between))
        run.ok("the box's text element (ControlType %s) is named %r%s"
               % (TEXT_TYPE, name, how))
    e = focused(answer)
    if e is not None and e["name"] == "OK" and e["type"] == BUTTON_TYPE:
        run.ok("the box's keyboard focus is on %s" % describe(e))
    else:
        run.fail("the box's keyboard focus is on %s, expected the button OK (ControlType %s)"
                 % (describe(e) if e else "nothing", BUTTON_TYPE))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True, help="Kolom-Zet.exe")
    parser.add_argument("--client", required=True, help="uia_client.exe")
    parser.add_argument("--keep", help="a folder to keep the logs in")
    args = parser.parse_args()
    for path in (args.program, args.client):
        if not os.path.isfile(path):
            skip("%s is missing" % path)
    for tool in ("Xvfb", "wine", "wineserver"):
        if not shutil.which(tool):
            skip("%s is missing" % tool)
    version = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout
    m = re.match(r"wine-(\d+)", version.strip())
    if not m or int(m.group(1)) < 10:
        # Wine 8 has no UI Automation client (CoCreateInstance fails).
        skip("Wine 10 or later needed, this is %s" % (version.strip() or "unknown"))
    print("     %s, %s" % (version.strip(), " ".join(os.uname()[2:3])))

    run = Run(os.path.abspath(args.program), os.path.abspath(args.client), args.keep)
    checks = Checks(run)
    started = time.monotonic()
    try:
        run.start()
        answer = run.ask("read", START_WAIT)
        if answer.get("error"):
            raise SystemExit("uia_wine: the client: %s" % answer["error"])
        # The board takes the focus once the window is shown and active.
        deadline = time.monotonic() + 10
        while not (focused(answer) or {}).get("name") == BOARD and time.monotonic() < deadline:
            time.sleep(0.2)
            answer = run.ask("read")
        board = "%s|%s" % (answer.get("board.name"), answer.get("board.type"))
        if board != "%s|%s" % (BOARD, BOARD_TYPE):
            run.fail("start: no board named %s of ControlType %s; the client read %s%s"
                     % (BOARD, BOARD_TYPE, board, answer.get("board.error", "")))
        else:
            run.ok("start: the board %s, ControlType %s, at %s"
                   % (BOARD, BOARD_TYPE, answer.get("board.rect")))
        text = answer.get("board.description")
        if text == START_TEXT:
            run.ok("start: its FullDescription reads %r" % text)
        else:
            run.fail("start: its FullDescription reads %r, expected %r" % (text, START_TEXT))
        checks.focus("start", answer)
        checks.board_rect = rect(answer.get("board.rect", ""))
        checks.places("start", answer, 1, first=True)
        for key, col in KEYS:
            offset = run.log_size()
            answer = run.ask("key " + key)
            checks.key(key, col, answer, run.log_since(offset))
        played = time.monotonic()
        outcome = play_on(run, checks, KEYS[-1][1], answer.get("board.description", ""))
        if outcome:
            check_box(run, outcome, run.ask("box"))
        print("     the game played on and its box read in %.1f s" % (time.monotonic() - played))
    finally:
        run.stop()
        if run.keep:
            print("     logs kept in %s" % run.tmp)
    print("%d failed check(s) in %.1f s" % (len(run.failures), time.monotonic() - started))
    return 1 if run.failures else 0


if __name__ == "__main__":
    sys.exit(main())
