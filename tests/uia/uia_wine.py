# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a Windows screen reader and magnifier get from the Windows program,
read under Wine 10 by a UI Automation client of our own (uia_client.exe):

    uia_wine.py --program Kolom-Zet.exe --client uia_client.exe [--keep DIR]

On a private Xvfb, in a private Wine prefix, the program runs with Wine's log
of its UI Automation calls (WINEDEBUG=+uiautomation) and the client beside it
reads the board and presses Right, Right, Left and Down. The checks:

- the board, "Speelbord" (ControlType 50025), holds the keyboard focus, and
  its FullDescription tells the start and each key's news in Dutch;
- each key raised exactly one notification (UiaRaiseNotificationEvent), and
  its text is the board's new description, the words Orca speaks on Linux.
  Wine 10 delivers no event to a client, but logs every raise call with what
  was passed: the log is read;
- after each Right and Left, the element UI Automation reports focused lies
  over the selector disc (a magnifier follows it), and its focus change was
  raised (UiaRaiseAutomationEvent, UIA_AutomationFocusChangedEventId).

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
FOCUS_CHANGED = 20005  # UIA_AutomationFocusChangedEventId
# The keys pressed, one after the other, and the column selected after each.
KEYS = (("Right", 2), ("Right", 3), ("Left", 2), ("Down", 2))
START_TEXT = "Nieuw spel. U speelt met rood. Kolom 1: zes vrij."
# Seconds the program and the client may take to start, and one answer.
START_WAIT = 60
ANSWER_WAIT = 30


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
        "element" as a list)."""
        with open(os.path.join(self.tmp, "client.out"), "a", encoding="utf-8") as out:
            out.write("> %s\n" % command)
        self.uia.stdin.write(command.encode() + b"\n")
        self.uia.stdin.flush()
        fields, deadline = {"element": []}, time.monotonic() + wait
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
            if name == "element":
                fields["element"].append(value)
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


def focus_in_board(answer):
    """Whether the element with the keyboard focus is the board or lies in it:
    the client lists the window's elements depth first as depth|name|type|
    rect|focused, and the focus is the deepest that has it."""
    board_depth = None
    focused = []
    for element in answer["element"]:
        depth, name, _, _, has = (element.split("|") + [""] * 5)[:5]
        depth = int(depth)
        if board_depth is not None and depth <= board_depth:
            board_depth = None  # past the board's elements
        if name == BOARD and board_depth is None:
            board_depth = depth
            inside = True
        else:
            inside = board_depth is not None
        if has == "1":
            focused.append((depth, inside))
    if not focused:
        return False
    deepest = max(focused, key=lambda f: f[0])
    return deepest[1]


def check_start(run, answer):
    board = "%s|%s" % (answer.get("board.name"), answer.get("board.type"))
    if board != "%s|%s" % (BOARD, BOARD_TYPE):
        run.fail("start: no board named %s of ControlType %s; the client read %s%s"
                 % (BOARD, BOARD_TYPE, board, answer.get("board.error", "")))
    else:
        run.ok("start: the board %s, ControlType %s, at %s" % (BOARD, BOARD_TYPE,
                                                               answer.get("board.rect")))
    text = answer.get("board.description")
    if text == START_TEXT:
        run.ok("start: its FullDescription reads %r" % text)
    else:
        run.fail("start: its FullDescription reads %r, expected %r" % (text, START_TEXT))
    if focus_in_board(answer):
        run.ok("start: the keyboard focus is on %s (%s, HasKeyboardFocus); Wine's "
               "GetFocusedElement gives %s" % (answer.get("focus.name"), answer.get("focus.rect"),
                                              answer.get("focused_element")))
    else:
        run.fail("start: the keyboard focus is not on %s: the focused element is %r (%s)"
                 % (BOARD, answer.get("focus.name"), answer.get("focus.rect")))


def check_key(run, key, col, answer, log):
    if answer.get("error"):
        run.fail("%s: the client: %s" % (key, answer["error"]))
    text = answer.get("board.description")
    expected, why = expected_text(key, col, answer)
    if expected is None:
        run.fail("%s: the board's FullDescription reads %r: %s" % (key, text, why))
    elif text != expected:
        run.fail("%s: the board's FullDescription reads %r, expected %r" % (key, text, expected))
    else:
        run.ok("%s: the board's FullDescription reads %r" % (key, text))
    if not focus_in_board(answer):
        run.fail("%s: the keyboard focus left %s: the focused element is %r"
                 % (key, BOARD, answer.get("focus.name")))

    calls = raise_calls(log)
    print("     %s raised %d UI Automation event(s), as Wine logs them:%s"
          % (key, len(calls), "".join("\n       " + line for _, _, line in calls)))
    notes = [notification_text(args) for name, args, _ in calls
             if name == "UiaRaiseNotificationEvent"]
    if len(notes) != 1:
        run.fail("%s: %d notifications (UiaRaiseNotificationEvent) raised, expected one with %r"
                 % (key, len(notes), expected or text))
    else:
        said, cut = notes[0]
        words = expected or text
        if said is None:
            run.fail("%s: a notification whose text the log does not show" % key)
        elif said == words or (cut and words.startswith(said)):
            run.ok("%s: one notification, %r%s" % (key, said, " (cut short in the log)"
                                                    if cut else ""))
        else:
            run.fail("%s: the notification says %r, expected %r" % (key, said, words))

    if key not in ("Right", "Left"):
        return
    focus, board = rect(answer.get("focus.rect", "")), rect(answer.get("board.rect", ""))
    if focus is None or board is None:
        run.fail("%s: no rectangle for the focused element (%r) or the board (%r)"
                 % (key, answer.get("focus.rect"), answer.get("board.rect")))
        return
    off = rect_over_disc(focus, board, col)
    if off:
        run.fail("%s: the focused element %r: %s" % (key, answer.get("focus.name"), off))
    else:
        run.ok("%s: the focused element %r at %s lies over the selector disc above column %d"
               % (key, answer.get("focus.name"), answer.get("focus.rect"), col))
    moved = [call for call in calls if call[0] == "UiaRaiseAutomationEvent"
             and event_id(call[1]) == FOCUS_CHANGED]
    if moved:
        run.ok("%s: the focus change raised (UiaRaiseAutomationEvent %d)" % (key, FOCUS_CHANGED))
    else:
        run.fail("%s: no focus change raised (UiaRaiseAutomationEvent %d)" % (key, FOCUS_CHANGED))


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
    started = time.monotonic()
    try:
        run.start()
        answer = run.ask("read", START_WAIT)
        if answer.get("error"):
            raise SystemExit("uia_wine: the client: %s" % answer["error"])
        # The board takes the focus once the window is shown and active.
        deadline = time.monotonic() + 10
        while not focus_in_board(answer) and time.monotonic() < deadline:
            time.sleep(0.2)
            answer = run.ask("read")
        check_start(run, answer)
        for key, col in KEYS:
            offset = run.log_size()
            answer = run.ask("key " + key)
            check_key(run, key, col, answer, run.log_since(offset))
    finally:
        run.stop()
        if run.keep:
            print("     logs kept in %s" % run.tmp)
    print("%d failed check(s) in %.1f s" % (len(run.failures), time.monotonic() - started))
    return 1 if run.failures else 0


if __name__ == "__main__":
    sys.exit(main())
