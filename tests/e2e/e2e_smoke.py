#!/usr/bin/env python3
"""End-to-end smoke test of the real kolom-zet program.

Starts a private Xvfb (no window manager), runs the program on it, drives it
with real X key events from xdotool and reads the result back from screenshots
of the screen. The pixels it looks at come from the board layout the program
uses, computed here for the client size found on the screen.

Exit status 0 when every step passes; 1 at the first failing step, after
printing what was expected where, what was seen, and the path of a PNG of the
screen that showed it. Only the Python standard library is used; screenshots
come from ImageMagick's import as PPM and are parsed here.
"""

import argparse
import atexit
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

ROWS = 6
COLS = 7
INITIAL_CLIENT = (614, 486)
RESIZED_WINDOW = (800, 600)
ABOUT_SIZE = (403, 244)
SCREEN = "1280x1024x24"  # room for the window centred and then grown to 800 x 600
POLL = 0.05  # seconds between two looks at the screen
WAIT = 5.0  # seconds any one expected change may take
TOOLS = ("Xvfb", "xdotool", "xset", "import")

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


class Failure(Exception):
    """A step did not show what it should; shot is the screen that showed it."""

    def __init__(self, message, shot=None):
        super().__init__(message)
        self.shot = shot


def colour_name(rgb):
    return COLOUR_NAMES.get(rgb, "rgb(%d,%d,%d)" % rgb)


# ---------------------------------------------------------------- board layout


def nearest(v):
    # round() on a float rounds half to even, as the program does.
    return int(round(v))


def board_layout(w, h):
    """Hole radius and centres for a drawing surface of w x h pixels.

    centres[(col, row)] = (x, y), row 1 at the bottom; row ROWS + 1 holds the
    selector places above the board.
    """
    left = nearest(w / 61)
    right = nearest(w * 60 / 61)
    bottom = nearest(h * 60 / 61)
    top = nearest((59 / 61 / (ROWS + 1) + 1 / 61) * h)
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


# ---------------------------------------------------------------- screenshots


class Shot:
    """One screenshot of the whole screen: RGB, 8 bits a channel, rows top down."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise Failure("pixel (%d, %d) lies outside the %dx%d screen"
                          % (x, y, self.width, self.height), self)
        o = (y * self.width + x) * 3
        return (self.data[o], self.data[o + 1], self.data[o + 2])

    def save_png(self, path, x0=0, y0=0, w=None, h=None):
        w = self.width - x0 if w is None else w
        h = self.height - y0 if h is None else h
        raw = bytearray()
        for y in range(y0, y0 + h):
            o = (y * self.width + x0) * 3
            raw.append(0)  # no filter on this row
            raw += self.data[o:o + w * 3]

        def chunk(kind, body):
            crc = zlib.crc32(kind + body) & 0xFFFFFFFF
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)

        header = struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)  # 8-bit RGB
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", header))
            f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 6)))
            f.write(chunk(b"IEND", b""))


def parse_ppm(blob):
    """A binary PPM (P6) with 255 as its maximum value."""
    tokens = []
    pos = 0
    while len(tokens) < 4:
        while blob[pos:pos + 1].isspace():
            pos += 1
        if blob[pos:pos + 1] == b"#":
            pos = blob.index(b"\n", pos)
            continue
        start = pos
        while not blob[pos:pos + 1].isspace():
            pos += 1
        tokens.append(blob[start:pos])
    pos += 1  # the one whitespace byte after the maximum value
    if tokens[0] != b"P6" or int(tokens[3]) != 255:
        raise Failure("unexpected screenshot format %r" % tokens)
    width, height = int(tokens[1]), int(tokens[2])
    data = blob[pos:pos + width * height * 3]
    if len(data) != width * height * 3:
        raise Failure("screenshot is truncated")
    return Shot(width, height, data)


# ---------------------------------------------------------------- the session


def die_with_parent():
    """In a child: have it sent SIGTERM when the driver dies, even by SIGKILL."""
    try:
        import ctypes

        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except Exception:
        pass
    os.setpgrp()  # and out of the caller's terminal signals


class Session:
    """The private X server, the program under test, and the X clients that drive it."""

    def __init__(self, binary, failure_dir):
        self.binary = binary
        self.failure_dir = failure_dir
        self.tmp = tempfile.mkdtemp(prefix="kz-e2e-")
        self.app_log_path = os.path.join(self.tmp, "app.log")
        self.xvfb_log_path = os.path.join(self.tmp, "xvfb.log")
        self.xvfb = None
        self.app = None
        self.env = None
        self.last_shot = None
        self.step = "start-up"

    # -- processes

    def start_xvfb(self):
        read_fd, write_fd = os.pipe()
        # -displayfd: the server takes a free display itself and writes its number.
        # -noreset: keep the keyboard settings when the last client disconnects.
        with open(self.xvfb_log_path, "wb") as log:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", SCREEN, "-dpi", "96",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                preexec_fn=die_with_parent)
        os.close(write_fd)
        text = b""
        deadline = time.monotonic() + 10
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                raise Failure("Xvfb named no display within 10 s: "
                              + self.log(self.xvfb_log_path))
            piece = os.read(read_fd, 64)
            if not piece:
                raise Failure("Xvfb ended before naming a display: "
                              + self.log(self.xvfb_log_path))
            text += piece
        os.close(read_fd)
        display = ":" + text.decode().strip()
        self.env = dict(os.environ, DISPLAY=display)
        self.env.pop("WAYLAND_DISPLAY", None)
        print("Xvfb runs on display %s" % display)

    def fix_keyboard(self):
        # A held key must repeat the same way on every run.
        self.run(["xset", "r", "on"])
        self.run(["xset", "r", "rate", "250", "30"])
        q = self.run(["xset", "q"])
        m = re.search(r"auto repeat delay:\s*(\d+)\s+repeat rate:\s*(\d+)", q)
        if not m or m.groups() != ("250", "30") or not re.search(r"auto repeat:\s+on", q):
            raise Failure("xset did not switch on auto-repeat at 250 ms, 30/s; xset q says:\n" + q)
        # The pointer out of the way, in a corner no window covers.
        self.xdo("mousemove", 0, 0)

    def start_app(self):
        env = dict(self.env)
        env["QT_QPA_PLATFORM"] = "xcb"  # also when the caller exported offscreen
        for name in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                     "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME"):
            env.pop(name, None)
        # A sanitizer build reports leaks at exit; those of system libraries are not ours.
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
        env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"),
                                                     "suppressions=" + suppressions]))
        runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(runtime, 0o700)
        env["XDG_RUNTIME_DIR"] = runtime
        with open(self.app_log_path, "wb") as log:
            self.app = subprocess.Popen([self.binary], env=env, cwd=self.tmp,
                                        stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                        preexec_fn=die_with_parent)

    @staticmethod
    def log(path):
        try:
            with open(path, "rb") as f:
                return f.read().decode(errors="replace").strip()[-2000:] or "(no output)"
        except OSError:
            return "(no output)"

    def app_output(self):
        return self.log(self.app_log_path)

    def check_app_alive(self):
        if self.app.poll() is not None:
            raise Failure("kolom-zet ended unexpectedly with exit code %s; its output:\n%s"
                          % (self.app.returncode, self.app_output()), self.last_shot)

    def stop(self):
        for proc in (self.app, self.xvfb):
            if proc is None or proc.poll() is not None:
                continue
            proc.terminate()
            try:
                proc.wait(timeout=3)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait(timeout=3)
        self.app = None
        self.xvfb = None
        shutil.rmtree(self.tmp, ignore_errors=True)

    # -- X clients

    def run(self, argv, timeout=10):
        try:
            done = subprocess.run(argv, env=self.env, capture_output=True, text=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not finish within %s s" % (" ".join(argv), timeout))
        if done.returncode != 0:
            raise Failure("%s failed (exit %d): %s"
                          % (" ".join(argv), done.returncode, done.stderr.strip()))
        return done.stdout

    def xdo(self, *args):
        self.run(["xdotool"] + [str(a) for a in args])

    def search(self, *criteria, timeout=5.0):
        """Window ids that xdotool search finds; none when it finds none in time."""
        try:
            done = subprocess.run(["xdotool", "search"] + list(criteria), env=self.env,
                                  capture_output=True, text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            return []
        return done.stdout.split()

    def find_window(self, name_pattern, what, timeout=10.0):
        """The id of the one visible window whose name matches, once it is there."""
        deadline = time.monotonic() + timeout
        while True:
            self.check_app_alive()
            # --sync waits for the window; the short timeout lets a crash show meanwhile.
            found = self.search("--sync", "--onlyvisible", "--name", name_pattern, timeout=1.0)
            if len(found) > 1:
                raise Failure("more than one visible %s window: %s" % (what, found))
            if found:
                return found[0]
            if time.monotonic() > deadline:
                raise Failure("no visible window named %s (the %s) within %.0f s"
                              % (name_pattern, what, timeout))

    def app_windows(self):
        return set(self.search("--onlyvisible", "--pid", str(self.app.pid)))

    def geometry(self, wid):
        out = self.run(["xdotool", "getwindowgeometry", "--shell", wid])
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def focus(self, wid):
        self.xdo("windowfocus", "--sync", wid)

    def screenshot(self):
        # import, not xwd -root: xwd leaves a dialog out of the root image on Xvfb.
        done = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              env=self.env, capture_output=True, timeout=10)
        if done.returncode != 0:
            raise Failure("import failed: %s" % done.stderr.decode(errors="replace").strip())
        self.last_shot = parse_ppm(done.stdout)
        return self.last_shot

    def save_failure_shot(self, shot):
        os.makedirs(self.failure_dir, exist_ok=True)
        name = "e2e_smoke_%s.png" % re.sub(r"\W+", "_", self.step).strip("_")
        path = os.path.join(os.path.abspath(self.failure_dir), name)
        shot.save_png(path)
        return path

    def wait_until(self, look, what, timeout=WAIT):
        """Takes screenshots until look(shot) has no complaints; returns that shot.

        look returns a list of complaints, empty when the screen is as expected.
        """
        deadline = time.monotonic() + timeout
        while True:
            self.check_app_alive()
            shot = self.screenshot()
            complaints = look(shot)
            if not complaints:
                return shot
            if time.monotonic() > deadline:
                raise Failure("%s, not seen within %.1f s:\n  %s"
                              % (what, timeout, "\n  ".join(complaints)), shot)
            time.sleep(POLL)

    def wait_for(self, condition, failure_text, timeout=WAIT):
        """Polls condition() until it is true, the program still running."""
        deadline = time.monotonic() + timeout
        while not condition():
            self.check_app_alive()
            if time.monotonic() > deadline:
                raise Failure(failure_text)
            time.sleep(POLL)


# ---------------------------------------------------------------- the board on screen


def client_top(shot, geometry):
    """Rows of the window above its client area: those above the first all-green row."""
    x, y, w, h = geometry
    for dy in range(0, min(h, 100)):
        if all(shot.pixel(x + dx, y + dy) == (0, 255, 0) for dx in range(w)):
            return dy
    raise Failure("no row of pure green in the top 100 rows of the window at %s" % (geometry,),
                  shot)


class View:
    """Where the board of the main window lies on the screen."""

    def __init__(self, shot, geometry):
        x, y, w, h = geometry
        self.geometry = geometry
        self.menu_height = client_top(shot, geometry)
        self.client = (x, y + self.menu_height, w, h - self.menu_height)
        self.radius, self.centres = board_layout(self.client[2], self.client[3])

    def at(self, col, row):
        cx, cy = self.centres[(col, row)]
        return self.client[0] + cx, self.client[1] + cy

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
        return "client %dx%d at (%d, %d), menu bar %d px" % (w, h, x, y, self.menu_height)


def lowest_free(pieces, col):
    for r in range(1, ROWS + 1):
        if (col, r) not in pieces:
            return r
    return None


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


# ---------------------------------------------------------------- the steps


def main_window_view(s, wid, width, height=None):
    """The board's place once the window has the given size and its client area shows."""
    deadline = time.monotonic() + WAIT
    while True:
        s.check_app_alive()
        geometry = s.geometry(wid)
        x, y, w, h = geometry
        if w == width and height in (None, h):
            shot = s.screenshot()
            if x < 0 or y < 0 or x + w > shot.width or y + h > shot.height:
                raise Failure("window %s does not lie on the %dx%d screen"
                              % (geometry, shot.width, shot.height), shot)
            try:
                return View(shot, geometry)
            except Failure:
                if time.monotonic() > deadline:
                    raise
        elif time.monotonic() > deadline:
            raise Failure("window geometry (x, y, width, height) %s, expected size %sx%s"
                          % (geometry, width, height or "any"))
        time.sleep(POLL)


def hold(s, key, seconds):
    s.xdo("keydown", key)
    time.sleep(seconds)
    s.xdo("keyup", key)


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


def run_steps(s, screenshot_path):
    s.start_xvfb()
    s.fix_keyboard()
    s.start_app()
    wid = s.find_window("^Kolom-Zet$", "main window")
    s.focus(wid)

    s.step = "start"
    view = main_window_view(s, wid, INITIAL_CLIENT[0])
    if view.client[2:] != INITIAL_CLIENT:
        raise Failure("client area is %dx%d, expected %dx%d (%s)"
                      % (view.client[2:] + INITIAL_CLIENT + (view.describe(),)), s.last_shot)
    s.wait_until(lambda shot: view.board_complaints(shot, {}, 1),
                 "an empty board with the selector above column 1")
    print("ok   start: %s, empty board, selector above column 1" % view.describe())

    s.step = "1 selector"
    s.xdo("key", "Right")
    s.xdo("key", "Right")
    s.wait_until(lambda shot: view.board_complaints(shot, {}, 3),
                 "after Right, Right: the selector above column 3 only")
    print("ok   1 selector: Right twice puts it above column 3; columns 1 and 2 are green")

    s.step = "2 drop"
    s.xdo("key", "Down")
    shot = s.wait_until(lambda shot: drop_complaints(view, shot, {}, 3, 3),
                        "after Down at column 3: red at (3,1) and one yellow reply")
    pieces = view.pieces(shot)
    print("ok   2 drop: red at (3,1), yellow reply at %s"
          % [cell for cell, colour in pieces.items() if colour == "yellow"])

    # Holding Down proves something only if held keys repeat on this server:
    # a held Right walks the selector all the way to the last column.
    s.step = "3 held Right"
    hold(s, "Right", 1.0)
    s.wait_until(lambda shot: view.board_complaints(shot, pieces, COLS),
                 "after holding Right for 1 s: the selector above column %d, the board "
                 "unchanged" % COLS)
    print("ok   3 held Right repeats: the selector walked to column %d" % COLS)

    s.step = "3 held Down"
    hold(s, "Down", 1.3)
    # Key events are handled in order: once the selector has moved on, every
    # event of the held Down has been handled, so the count below is final.
    s.xdo("key", "Left")
    shot = s.wait_until(lambda shot: drop_complaints(view, shot, pieces, COLS, COLS - 1),
                        "after holding Down for 1.3 s at column %d: exactly one more red and "
                        "one more yellow" % COLS)
    pieces = view.pieces(shot)
    print("ok   3 held Down: one drop and one reply; pieces %s" % sorted(pieces.items()))
    if screenshot_path:
        shot.save_png(screenshot_path, *view.geometry)
        print("     the window mid-game saved to %s" % screenshot_path)

    s.step = "4 resize"
    s.xdo("windowsize", wid, *RESIZED_WINDOW)
    view = main_window_view(s, wid, *RESIZED_WINDOW)
    s.wait_until(lambda shot: view.board_complaints(shot, pieces, COLS - 1),
                 "after resizing the window to %dx%d (%s): the pieces at the new hole centres"
                 % (RESIZED_WINDOW + (view.describe(),)))
    print("ok   4 resize: %s, every piece at its new centre, selector above column %d"
          % (view.describe(), COLS - 1))

    s.step = "5 new game"
    s.xdo("key", "F2")
    s.wait_until(lambda shot: view.board_complaints(shot, {}, 1),
                 "after F2: an empty board with the selector above column 1")
    print("ok   5 F2: empty board, selector above column 1")

    s.step = "6 about"
    s.xdo("key", "F1")
    about = s.find_window("^About Kolom-Zet$", "About dialog", timeout=WAIT)
    geometry = s.geometry(about)
    if geometry[2:] != ABOUT_SIZE:
        raise Failure("About dialog is %dx%d, expected %dx%d" % (geometry[2:] + ABOUT_SIZE))
    s.wait_until(lambda shot: about_complaints(shot, geometry),
                 "the About dialog's gradient: orange at the left edge, dark blue on the right")
    s.focus(about)
    s.xdo("key", "Return")
    s.wait_for(lambda: about not in s.search("--onlyvisible", "--name", "^About Kolom-Zet$"),
               "the About dialog was still visible %.0f s after Return" % WAIT)
    s.focus(wid)
    # The main window takes keys again once the modal dialog has gone.
    s.xdo("key", "Right")
    s.wait_until(lambda shot: view.board_complaints(shot, {}, 2),
                 "after the dialog closed, Right: the selector above column 2")
    print("ok   6 F1: About dialog %dx%d with its gradient; Return closed it" % ABOUT_SIZE)

    s.step = "7 exit"
    before = s.app_windows()
    s.xdo("key", "alt+s")
    s.wait_for(lambda: s.app_windows() - before, "Alt+S opened no menu within %.0f s" % WAIT)
    s.xdo("key", "a")
    try:
        code = s.app.wait(timeout=WAIT)
    except subprocess.TimeoutExpired:
        raise Failure("kolom-zet still runs %.0f s after Spel, Afsluiten" % WAIT)
    if code != 0:
        raise Failure("kolom-zet ended with exit code %d after Spel, Afsluiten; its output:\n%s"
                      % (code, s.app_output()))
    print("ok   7 Alt+S, A: the program ended with exit code 0")


def default_binary():
    """The build's program when run from the build tree, else kolom-zet on PATH."""
    for candidate in ("app/kolom-zet", "../app/kolom-zet"):
        if os.access(candidate, os.X_OK):
            return os.path.abspath(candidate)
    return shutil.which("kolom-zet")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", help="the program to test (default: app/kolom-zet or "
                        "../app/kolom-zet from here, else kolom-zet on PATH)")
    parser.add_argument("--screenshot", metavar="PATH",
                        help="save a PNG of the window mid-game (after the held Down) to PATH")
    parser.add_argument("--failure-dir", default="e2e-failures",
                        help="where the screenshot of a failing step goes (default: %(default)s)")
    args = parser.parse_args()

    binary = args.binary or default_binary()
    if not binary or not os.access(binary, os.X_OK):
        print("FAIL: no executable kolom-zet (given: %s)" % (args.binary or "none, none found"))
        return 1
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        print("FAIL: missing tools: %s (scripts/install-deps installs them)" % ", ".join(missing))
        return 1

    session = Session(os.path.abspath(binary), args.failure_dir)
    atexit.register(session.stop)

    # A caller's timeout (SIGTERM) or Ctrl-C still cleans up, through finally and atexit.
    def interrupted(signum, frame):
        print("FAIL in step %s: interrupted by signal %d" % (session.step, signum), flush=True)
        sys.exit(128 + signum)

    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, interrupted)

    started = time.monotonic()
    print("testing %s" % session.binary, flush=True)
    try:
        run_steps(session, args.screenshot)
    except Failure as failure:
        print("FAIL in step %s: %s" % (session.step, failure))
        shot = failure.shot
        if shot is None and session.xvfb is not None and session.xvfb.poll() is None:
            try:
                shot = session.screenshot()
            except Exception:
                shot = None
        print("     screenshot: %s" % (session.save_failure_shot(shot) if shot else "none taken"))
        if session.app is not None and session.app.poll() is None:
            print("     kolom-zet output so far:\n%s" % session.app_output())
        return 1
    finally:
        session.stop()
    print("PASS: all steps in %.1f s" % (time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
