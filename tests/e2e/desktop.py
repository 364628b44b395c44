# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What every desktop driver of the end-to-end tests is: the same few verbs,
the capabilities it declares, and what the drivers share (screenshots, the
program's process and environment, the private session bus).

A driver starts its desktop and the program on it, finds the program's
windows, presses and holds keys, and reads the screen. The scenarios
(scenarios.py, e2e_screen_reader.py) are written against these verbs:

    start()                        the desktop, ready for clients
    start_app(binary, changes)     the program, its output kept apart; changes
                                   sets (or, with None, removes) variables of
                                   its environment
    find_window(pattern, what)     the one visible window whose title matches
    app_windows()                  the program's visible windows
    is_visible(window)
    title(window)
    geometry(window)               client area (x, y, w, h) in screen pixels
    focus(window)                  the window has the keyboard: given by hand
                                   where no one else gives it, else awaited
    press(key) / hold(key, s)      keys by their keysym names
    menu(letter, item)             Alt+letter, then the item's access key
    resize(window, w, h)
    screenshot()                   the whole screen, in device pixels
    wait_for(look, what, timeout)  waiting.wait_for, failing also when the
                                   program ends
    unexpected_stderr()            the program's stderr less KNOWN_WARNINGS,
                                   the named lines of other projects' code

and, where the desktop has them (its capabilities, below), frames,
minimising and a scale of its own. desktops.py lists the drivers.
"""

import io
import os
import pwd
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

try:
    from PIL import Image
except ImportError:  # the scenarios skip, naming python3-pil
    Image = None

from waiting import WAIT, Failure, wait_for

SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")

# What a desktop can do beyond the verbs every driver has. Each driver
# declares its own in `capabilities`, and each scenario the ones it needs.
NATIVE = "native"  # runs the build's own Linux program
# Installs the Windows program by its installer: install(), uninstall(),
# installed, uninstall_values, uninstall_key.
INSTALLER = "installer"
# Frames windows with title bars (frame_geometry()), minimises them
# (minimise(), restore()) and gives the focus itself.
FRAMES = "frames"
TITLES = "titles"  # tells a window's title
RESIZE = "resize"  # lets another program resize a window
RESCALE = "rescale"  # changes the screen's scale while the program runs: set_scale()
PROGRAM_PLACES = "program places"  # the program's own placement of its window holds
TEST_PLACES = "test places"  # puts the program's windows on whole device pixels: place_windows()

# Qt 6.8 checks, on each update and expose of a window, that its widgets know
# the window's scale, and warns when the new scale of a wp_fractional_scale
# change came before its own event told them; it then tells them itself.
STALE_RATIO_WARNING = (
    r"The cached device pixel ratio value was stale on window (update|expose)\b.*",
    "Qt 6.8 finds a window's new fractional scale before its own event has told the "
    "widgets, tells them, and says so")


class Unavailable(Failure):
    """The desktop runs but lacks what the test needs: the test is skipped."""


# ---------------------------------------------------------------- screenshots


class Shot:
    """One screenshot of the whole screen: a PIL image in RGB, and its bytes,
    8 bits a channel, rows top down, for the checks' fast looks."""

    def __init__(self, image):
        self.image = image.convert("RGB")
        self.width, self.height = self.image.size
        self.data = self.image.tobytes()

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise Failure("pixel (%d, %d) lies outside the %dx%d screen"
                          % (x, y, self.width, self.height), self)
        o = (y * self.width + x) * 3
        return (self.data[o], self.data[o + 1], self.data[o + 2])

    def region(self, x0, y0, w, h):
        """The bytes of a rectangle, row after row."""
        return self.image.crop((x0, y0, x0 + w, y0 + h)).tobytes()

    def save_png(self, path, x0=0, y0=0, w=None, h=None):
        w = self.width - x0 if w is None else w
        h = self.height - y0 if h is None else h
        self.image.crop((x0, y0, x0 + w, y0 + h)).save(path, "PNG")


def read_shot(blob):
    """A screenshot in any format PIL reads (a PPM from import or grim)."""
    try:
        return Shot(Image.open(io.BytesIO(blob)))
    except (OSError, ValueError) as error:
        raise Failure("unreadable screenshot (%d bytes): %s" % (len(blob), error))


def raw_shot(width, height, data, mode, stride=0):
    """A screenshot from raw pixels in one of PIL's raw modes ("RGB", "BGRX"),
    rows stride bytes apart (0: packed)."""
    return Shot(Image.frombuffer("RGB", (width, height), data, "raw", mode, stride, 1))


# ---------------------------------------------------------------- processes


def die_with_parent():
    """In a child: have it sent SIGTERM when the driver dies, even by SIGKILL."""
    try:
        import ctypes

        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except Exception:
        pass
    os.setpgrp()  # and out of the caller's terminal signals


SESSION_MARK = "KZ_E2E_SESSION_BUS"


def in_own_session_bus(script, argv):
    """Runs script again inside a private session bus of dbus-run-session,
    which ends with it; returns at once where it runs there already."""
    if os.environ.get(SESSION_MARK) == "1":
        return
    env = dict(os.environ, **{SESSION_MARK: "1"})
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    os.execvpe("dbus-run-session", ["dbus-run-session", "--", sys.executable,
                                    os.path.abspath(script)] + list(argv), env)


def session_bus(env):
    """A connection to the session bus of in_own_session_bus(); the programs the
    bus starts on demand get env's folders, not the caller's."""
    from gi.repository import Gio, GLib

    bus = Gio.DBusConnection.new_for_address_sync(
        os.environ["DBUS_SESSION_BUS_ADDRESS"], Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    names = {k: v for k, v in env.items() if not k.startswith("DBUS_")}
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "UpdateActivationEnvironment", GLib.Variant("(a{ss})", (names,)), None, 0,
                  5000, None)
    return bus


def read_log(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode(errors="replace").strip()[-2000:]
    except OSError:
        return ""


def unprivileged_ids():
    """Who runs a desktop that refuses root, and its clients: this user, unless
    it is root; then the unprivileged id every system has, nobody, with its
    own group (nogroup on Debian, nobody elsewhere: taken by number). Nothing
    is added to the machine's users. None for this user."""
    if os.getuid() != 0:
        return None
    entry = pwd.getpwnam("nobody")
    return entry.pw_uid, entry.pw_gid


def app_environment(base, changes=None, suppressions=SUPPRESSIONS):
    """The program's environment: no scaling or theme from the caller, and the
    sanitizer's suppressions of leaks in system libraries (the file at
    suppressions); then the scenario's own changes, a value of None removing
    the variable."""
    env = dict(base)
    for name in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                 "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME"):
        env.pop(name, None)
    # print_suppressions=0: the program's output is judged, and a used
    # suppression is no message of the program's.
    env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"),
                                                 "suppressions=" + suppressions,
                                                 "print_suppressions=0"]))
    # Whole stacks through system libraries built without frame pointers, so
    # that a suppression names the library function that leaked, not a guess.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"),
                                                 "fast_unwind_on_malloc=0"]))
    for name, value in (changes or {}).items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


class Desktop:
    """What every driver shares: its temporary folder, the program's process and logs."""

    name = "?"
    capabilities = frozenset()
    # The tools it runs, each found on PATH (or by its path).
    TOOLS = ()
    # It runs in a D-Bus session of its own: the scenario starts again in one.
    session_bus = False
    # Its changes of the scale are a scenario of their own, not steps of the smoke one.
    scale_apart = False
    # The temporary folder, with every log in it, outlives stop().
    keep_tmp = False
    # Lines that other projects' code writes to the program's stderr on this
    # desktop, as (pattern, reason): each is no fault of the program's, and
    # the reason says why. Any other line on stderr fails the scenario.
    KNOWN_WARNINGS = ()

    @classmethod
    def missing_tools(cls):
        """What the desktop needs and this machine lacks, by name."""
        return [tool for tool in cls.TOOLS if shutil.which(tool) is None]

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="kz-e2e-")
        os.chmod(self.tmp, 0o755)
        # The sanitizer's suppressions where the program can read them also
        # when it runs as another user than the one whose checkout this is.
        self.suppressions = os.path.join(self.tmp, "lsan.supp")
        shutil.copy(SUPPRESSIONS, self.suppressions)
        os.chmod(self.suppressions, 0o644)
        self.app = None
        self.app_out_path = os.path.join(self.tmp, "app.out")
        self.app_err_path = os.path.join(self.tmp, "app.err")
        self.servers = []  # started in this order, stopped in the reverse one
        self.env = dict(os.environ)
        self.last_shot = None
        # Who the desktop and the program run as (unprivileged_ids()): (uid,
        # gid), or None for this process's own user.
        self.ids = None

    def as_user(self, argv):
        """argv as the desktop's id runs it."""
        if not self.ids:
            return argv
        # The id's own and no other group; the parent's death still ends it.
        return ["setpriv", "--reuid=%d" % self.ids[0], "--regid=%d" % self.ids[1],
                "--clear-groups", "--pdeathsig", "TERM", "--"] + argv

    def own_folder(self, name):
        """A folder in the temporary one that only the desktop's id may use."""
        path = os.path.join(self.tmp, name)
        os.mkdir(path, 0o700)
        if self.ids:
            os.chown(path, *self.ids)
        return path

    def start_xvfb(self, screen, env, *options):
        """A private Xvfb with one screen ("WxHxD"); its display's name. With
        -displayfd the server takes a free display itself and writes its
        number; -noreset keeps the keyboard settings when the last client
        disconnects."""
        read_fd, write_fd = os.pipe()
        log = os.path.join(self.tmp, "xvfb.log")
        self.servers.append(self.spawn(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-nolisten", "tcp",
             "-noreset"] + list(options), env, log, pass_fds=(write_fd,)))
        os.close(write_fd)
        text = b""
        deadline = time.monotonic() + 10
        try:
            while not text.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                    raise Failure("Xvfb named no display within 10 s: " + read_log(log))
                piece = os.read(read_fd, 64)
                if not piece:
                    raise Failure("Xvfb ended before naming a display: " + read_log(log))
                text += piece
        finally:
            os.close(read_fd)
        return ":" + text.decode().strip()

    def runnable(self, binary):
        """The program where the desktop's id can run it: where it is, or
        else a copy in the temporary folder (the checkout may lie in a home
        closed to others). The program is one file; the copy is checked to
        find every library it needs from there."""
        if not self.ids or subprocess.run(self.as_user(["test", "-x", binary])).returncode == 0:
            return binary
        folder = os.path.join(self.tmp, "bin")
        copy = os.path.join(folder, os.path.basename(binary))
        if os.path.exists(copy):  # made for an earlier start
            return copy
        os.mkdir(folder, 0o755)
        shutil.copy(binary, copy)
        os.chmod(copy, 0o755)
        done = subprocess.run(self.as_user(["ldd", copy]), capture_output=True, text=True)
        if done.returncode != 0 or "not found" in done.stdout:
            raise Failure("the copy %s of %s does not find what it needs as uid %d:\n%s%s"
                          % (copy, binary, self.ids[0], done.stdout, done.stderr))
        print("     %s is closed to uid %d: running a copy, %s" % (binary, self.ids[0], copy))
        return copy

    def spawn(self, argv, env, log_path, **kwargs):
        with open(log_path, "wb") as log:
            return subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                    stderr=log, preexec_fn=die_with_parent, **kwargs)

    def launch_app(self, argv, env):
        with open(self.app_out_path, "wb") as out, open(self.app_err_path, "wb") as err:
            self.app = subprocess.Popen(argv, env=env, cwd=self.tmp, stdin=subprocess.DEVNULL,
                                        stdout=out, stderr=err, preexec_fn=die_with_parent)

    def app_output(self):
        out, err = read_log(self.app_out_path), read_log(self.app_err_path)
        return "stdout: %s\nstderr: %s" % (out or "(none)", err or "(none)")

    def app_stderr(self):
        return read_log(self.app_err_path)

    def unexpected_stderr(self):
        """The program's stderr, every line of it, less the lines KNOWN_WARNINGS
        accepts; and how many lines each accepted pattern took, by its reason."""
        try:
            with open(self.app_err_path, "rb") as f:
                lines = f.read().decode(errors="replace").splitlines()
        except OSError:
            return [], {}
        unexpected, accepted = [], {}
        for line in lines:
            known = next((reason for pattern, reason in self.KNOWN_WARNINGS
                          if re.fullmatch(pattern, line)), None)
            if known is None:
                unexpected.append(line)
            else:
                accepted[known] = accepted.get(known, 0) + 1
        return unexpected, accepted

    def check_app_alive(self):
        if self.app.poll() is not None:
            raise Failure("kolom-zet ended unexpectedly with exit code %s; its output:\n%s"
                          % (self.app.returncode, self.app_output()), self.last_shot)

    def run(self, argv, timeout=10, env=None):
        try:
            done = subprocess.run(argv, env=env or self.env, capture_output=True, text=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not finish within %s s" % (" ".join(argv), timeout))
        if done.returncode != 0:
            raise Failure("%s failed (exit %d): %s"
                          % (" ".join(argv), done.returncode, done.stderr.strip()))
        return done.stdout

    def wait_for(self, look, what, timeout=WAIT):
        """waiting.wait_for, while the program runs: its end is a failure of
        its own; a timeout shows the last screenshot taken."""
        def alive():
            if self.app is not None:
                self.check_app_alive()

        try:
            return wait_for(look, what, timeout, each=alive)
        except Failure as failure:
            if failure.shot is None:
                failure.shot = self.last_shot
            raise

    def capture(self, argv, tool=None):
        """The whole screen, from a tool that writes it to its output (a PPM)."""
        done = subprocess.run(argv, env=self.env, capture_output=True, timeout=10)
        if done.returncode != 0:
            raise Failure("%s failed: %s" % (tool or argv[0],
                                             done.stderr.decode(errors="replace").strip()))
        self.last_shot = read_shot(done.stdout)
        return self.last_shot

    def screen_alive(self):
        return bool(self.servers) and self.servers[0].poll() is None

    def find_window(self, pattern, what, timeout=10.0):
        def found():
            hits = [w for w in self.app_windows() if re.search(pattern, self.title(w))]
            if len(hits) > 1:
                raise Failure("more than one visible %s window: %s" % (what, hits))
            return hits[0] if hits else None

        return self.wait_for(found, "no visible window titled %s (the %s) within %.0f s"
                             % (pattern, what, timeout), timeout)

    def stop(self):
        for proc in [self.app] + self.servers[::-1]:
            if proc is None or proc.poll() is not None:
                continue
            proc.terminate()
            try:
                proc.wait(timeout=3)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait(timeout=3)
        self.app = None
        self.servers = []
        if not self.keep_tmp:
            shutil.rmtree(self.tmp, ignore_errors=True)
