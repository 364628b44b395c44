# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The desktops the end-to-end scenario runs on, each behind the same few verbs.

A driver starts its desktop and the program on it, finds the program's
windows, presses and holds keys, and reads the screen. The scenarios
(e2e_smoke.py, e2e_screen_reader.py) are written against these verbs:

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
    wait_for(look, what, timeout)  scenario.wait_for, failing also when the
                                   program ends
    unexpected_stderr()            the program's stderr less KNOWN_WARNINGS,
                                   the named lines of other projects' code

and, where the desktop has them, frames, minimising and a scale of its own.

Drivers: bare Xvfb ("xvfb"), Xvfb with the openbox window manager
("openbox"), and the headless sway compositor with the program as a native
Wayland client ("sway").
"""

import glob
import io
import json
import math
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

from scenario import POLL, WAIT, Failure, wait_for  # noqa: F401 (the drivers' names too)

SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
X_SCREEN = "1280x1024x24"  # room for the window centred and then grown to 800 x 600
# Whole logical pixels at every scale the tests use (1440 x 960 at 1.25,
# 1200 x 800 at 1.5, 900 x 600 at 2): at a fractional logical size the
# compositor composes the output a fraction off and blends every window.
SWAY_OUTPUT = (1800, 1200)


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
    # The desktop frames windows and decides the focus itself.
    window_manager = False
    # The desktop can change the screen's scale while the program runs.
    can_rescale = False
    # The program's own placement of its window holds (no compositor's).
    places_windows = False
    # The test can put the program's windows on whole device pixels.
    test_places_windows = False
    # The temporary folder, with every log in it, outlives stop().
    keep_tmp = False
    # Lines that other projects' code writes to the program's stderr on this
    # desktop, as (pattern, reason): each is no fault of the program's, and
    # the reason says why. Any other line on stderr fails the scenario.
    KNOWN_WARNINGS = ()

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
        """scenario.wait_for, while the program runs: its end is a failure of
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


# ---------------------------------------------------------------- X11


class BareX(Desktop):
    """A private Xvfb and nothing else: no window manager, so no frames, and
    the focus goes where it is put."""

    name = "xvfb"
    places_windows = True
    TOOLS = ("Xvfb", "xdotool", "xset", "xmodmap", "xwininfo", "import")
    # xdotool's own short names for the modifiers, as the scenarios use them.
    MODIFIERS = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L", "super": "Super_L"}

    def start(self):
        display = self.start_xvfb(X_SCREEN, os.environ, "-dpi", "96")
        self.env = dict(os.environ, DISPLAY=display)
        self.env.pop("WAYLAND_DISPLAY", None)
        print("Xvfb runs on display %s" % display)
        self.fix_keyboard()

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
        self.keycodes = self.read_keycodes()

    def read_keycodes(self):
        """keysym name -> the lowest key code that gives it with no modifier held.

        Keys are sent by these codes, not by name: xdotool looks a name up in
        every level of the keymap, and some versions pick a level that needs a
        modifier (with newer keyboard data, F2 as Alt_L+F2). A code alone is
        the bare key on every version."""
        codes = {}
        for line in self.run(["xmodmap", "-pke"]).splitlines():
            m = re.match(r"keycode\s+(\d+)\s*=\s*(\S+)", line)
            if m and m.group(2) != "NoSymbol":
                codes.setdefault(m.group(2), int(m.group(1)))
        return codes

    def keycode(self, name):
        name = self.MODIFIERS.get(name, name)
        if name not in self.keycodes:
            raise Failure("no key of this X server gives %s without a modifier" % name)
        return str(self.keycodes[name])

    def start_app(self, binary, changes=None):
        env = app_environment(self.env, changes, self.suppressions)
        env["QT_QPA_PLATFORM"] = "xcb"  # also when the caller exported offscreen
        runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(runtime, 0o700)
        env["XDG_RUNTIME_DIR"] = runtime
        self.launch_app([binary], env)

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

    def app_windows(self):
        return set(self.search("--onlyvisible", "--pid", str(self.app.pid)))

    def is_visible(self, window):
        return self.window_info(window).get("Map State") == "IsViewable"

    def title(self, window):
        try:
            return self.run(["xdotool", "getwindowname", window]).rstrip("\n")
        except Failure:
            return ""  # gone meanwhile

    def window_info(self, window):
        """What xwininfo says of a window id, or of the root window for "-root"."""
        try:
            out = self.run(["xwininfo"] + ([window] if window == "-root" else ["-id", window]))
        except Failure:
            return {}
        return {k.strip(): v.strip() for k, v in
                (line.split(":", 1) for line in out.splitlines() if ":" in line)}

    def geometry(self, window):
        # xwininfo, not xdotool getwindowgeometry: under a window manager the
        # latter counts the frame's offset twice.
        info = self.window_info(window)
        try:
            return tuple(int(info[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                                 "Width", "Height"))
        except (KeyError, ValueError):
            raise Failure("xwininfo knows no window %s" % window)

    def focus(self, window):
        self.xdo("windowfocus", "--sync", window)

    def frame_geometry(self, window):
        return self.geometry(window)  # no one frames it

    def work_area(self):
        info = self.window_info("-root")
        return (0, 0, int(info["Width"]), int(info["Height"]))

    def press(self, key):
        """key: a keysym name, or names joined by "+" for a chord (alt+s)."""
        self.xdo("key", "+".join(self.keycode(k) for k in key.split("+")))

    def hold(self, key, seconds):
        self.xdo("keydown", self.keycode(key))
        time.sleep(seconds)
        self.xdo("keyup", self.keycode(key))

    def menu(self, letter, item):
        before = self.app_windows()
        self.press("alt+" + letter)
        self.wait_for(lambda: self.app_windows() - before,
                      "Alt+%s opened no menu within %.0f s" % (letter.upper(), WAIT))
        self.press(item)

    def resize(self, window, width, height):
        self.xdo("windowsize", window, width, height)

    def screenshot(self):
        # import, not xwd -root: xwd leaves a dialog out of the root image on Xvfb.
        return self.capture(["import", "-window", "root", "-depth", "8", "ppm:-"])


class OpenboxX(BareX):
    """Xvfb with openbox: frames, title bars, minimising, and the manager's own
    focus policy. Nothing here focuses a window by hand."""

    name = "openbox"
    window_manager = True
    TOOLS = BareX.TOOLS + ("openbox", "xprop")

    def start(self):
        super().start()
        # Its own home: no user's openbox configuration takes part.
        home = os.path.join(self.tmp, "home")
        os.mkdir(home)
        env = dict(self.env, HOME=home)
        env.pop("XDG_CONFIG_HOME", None)
        self.servers.append(self.spawn(["openbox"], env, os.path.join(self.tmp, "openbox.log")))
        self.wait_for(self.manager_running, "openbox did not take the screen within %.0f s: %s"
                      % (WAIT, read_log(os.path.join(self.tmp, "openbox.log"))))
        print("openbox manages the screen")

    def manager_running(self):
        if self.servers[-1].poll() is not None:
            raise Failure("openbox ended: " + read_log(os.path.join(self.tmp, "openbox.log")))
        try:
            out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA"])
        except Failure:
            return False
        return "window id" in out and "_NET_WORKAREA(CARDINAL)" in out

    def cardinals(self, window, prop):
        argv = ["xprop", "-root", prop] if window is None else ["xprop", "-id", window, prop]
        out = self.run(argv)
        if "=" not in out:
            return None
        return [int(v) for v in out.split("=", 1)[1].split(",")]

    def focus(self, window):
        """The manager must have given the window the focus by itself."""
        def focused():
            active = self.run(["xdotool", "getactivewindow"]).strip()
            return active == window

        self.wait_for(focused, "openbox did not give window %s (%s) the focus within %.0f s; "
                      "the active window is %s" % (window, self.title(window), WAIT,
                                                   self.active_description()))

    def active_description(self):
        try:
            active = self.run(["xdotool", "getactivewindow"]).strip()
        except Failure:
            return "none"
        return "%s (%s)" % (active, self.title(active))

    def frame_geometry(self, window):
        """The window with its frame, from the extents the manager announces."""
        extents = self.wait_for(lambda: self.cardinals(window, "_NET_FRAME_EXTENTS"),
                                "openbox set no _NET_FRAME_EXTENTS on window %s" % window)
        left, right, top, bottom = extents
        x, y, w, h = self.geometry(window)
        return (x - left, y - top, w + left + right, h + top + bottom)

    def work_area(self):
        x, y, w, h = self.cardinals(None, "_NET_WORKAREA")[:4]
        return (x, y, w, h)

    def minimise(self, window):
        self.xdo("windowminimize", "--sync", window)

    def restore(self, window):
        # Activation is the manager's own way back from its icon.
        self.xdo("windowactivate", "--sync", window)


# ---------------------------------------------------------------- Wayland


# Qt 6.8 checks, on each update and expose of a window, that its widgets know
# the window's scale, and warns when the new scale of a wp_fractional_scale
# change came before its own event told them; it then tells them itself.
STALE_RATIO_WARNING = (
    r"The cached device pixel ratio value was stale on window (update|expose)\b.*",
    "Qt 6.8 finds a window's new fractional scale before its own event has told the "
    "widgets, tells them, and says so")


def device_edge(logical, scale):
    """Where a window's edge at this logical coordinate falls in device pixels:
    rounded half up, as compositors round it."""
    return int(math.floor(logical * scale + 0.5))


class Sway(Desktop):
    """The headless sway compositor: the program is a native Wayland client,
    keys come from wtype's virtual keyboards, the screen from grim."""

    name = "sway"
    can_rescale = True
    test_places_windows = True  # on whole device pixels, at every scale
    TOOLS = ("sway", "swaymsg", "wtype", "grim", "setpriv", "ldd")
    APP_ID = "nl.kolomzet.KolomZet"
    KNOWN_WARNINGS = (
        (r"qt\.qpa\.wayland: unknown keymap format: 0",
         "wlroots 0.18 (sway 1.10) sends a keyboard's keymap first with format 0, no "
         "keymap, then the real one; Qt warns of the first and takes the second"),
        STALE_RATIO_WARNING,
    )

    def __init__(self):
        super().__init__()
        self.scale = 1.0

    def start(self):
        self.ids = unprivileged_ids()
        runtime = self.own_folder("runtime")
        home = self.own_folder("home")
        config = os.path.join(self.tmp, "sway.conf")
        with open(config, "w") as f:
            f.write("xwayland disable\n"
                    "output HEADLESS-1 resolution %dx%d position 0 0 scale 1\n"
                    "default_border none\n"
                    "default_floating_border none\n"
                    "for_window [title=\".*\"] floating enable\n"
                    # The compositor's key repeat is what a held key does.
                    "input * repeat_delay 250\n"
                    "input * repeat_rate 30\n" % SWAY_OUTPUT)
        os.chmod(config, 0o644)
        base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "XDG_RUNTIME_DIR": runtime,
                "HOME": home, "LANG": os.environ.get("LANG", "C.UTF-8")}
        sway_env = dict(base, WLR_BACKENDS="headless", WLR_RENDERER="pixman",
                        WLR_LIBINPUT_NO_DEVICES="1")
        log = os.path.join(self.tmp, "sway.log")
        self.servers.append(self.spawn(self.as_user(["sway", "-c", config]), sway_env, log))

        def sockets():
            if self.servers[0].poll() is not None:
                raise Failure("sway ended: " + read_log(log))
            wayland = [p for p in glob.glob(os.path.join(runtime, "wayland-*"))
                       if not p.endswith(".lock")]
            ipc = glob.glob(os.path.join(runtime, "sway-ipc.*.sock"))
            return (wayland[0], ipc[0]) if wayland and ipc else None

        wayland, ipc = self.wait_for(sockets, "sway opened no sockets within %.0f s: %s"
                                     % (WAIT, read_log(log)))
        self.env = dict(base, WAYLAND_DISPLAY=os.path.basename(wayland), SWAYSOCK=ipc)
        self.wait_for(lambda: self.output(), "sway shows no output HEADLESS-1")
        # A seat without input devices has a keyboard only while a wtype runs:
        # every call would take the keyboard away from Qt and give it back,
        # racing the keys it sends. One idle virtual keyboard for the session
        # keeps the seat's keyboard, as a real one would.
        self.servers.append(self.spawn(self.as_user(["wtype", "-s", "3600000"]), self.env,
                                       os.path.join(self.tmp, "wtype.log")))
        print("sway runs headless on %s%s" % (
            os.path.basename(wayland), " as uid %d, gid %d" % self.ids if self.ids else ""))

    def start_app(self, binary, changes=None):
        binary = self.runnable(binary)
        env = app_environment(dict(os.environ, **self.env), changes, self.suppressions)
        env.pop("DISPLAY", None)
        env["QT_QPA_PLATFORM"] = "wayland"
        kept = [kv for kv in sorted(env.items()) if self.keep(kv[0]) or kv[0] in (changes or {})]
        self.launch_app(self.as_user(["env", "-i"] + ["%s=%s" % kv for kv in kept] + [binary]),
                        None)

    @staticmethod
    def keep(name):
        # The program gets the compositor's session and the test's settings,
        # not the caller's whole environment across the change of user.
        return name in ("PATH", "HOME", "LANG", "XDG_RUNTIME_DIR", "WAYLAND_DISPLAY",
                        "QT_QPA_PLATFORM", "LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS")

    def swaymsg(self, *args):
        return self.run(self.as_user(["swaymsg"] + list(args)))

    def output(self):
        try:
            outputs = json.loads(self.swaymsg("-t", "get_outputs", "--raw"))
        except (Failure, ValueError):
            return None
        for o in outputs:
            if o.get("name") == "HEADLESS-1" and o.get("active"):
                return o
        return None

    def nodes(self):
        """The program's windows in sway's tree: id -> node."""
        tree = json.loads(self.swaymsg("-t", "get_tree", "--raw"))
        found = {}

        def walk(n):
            if n.get("app_id") == self.APP_ID and n.get("visible"):
                found[str(n["id"])] = n
            for child in n.get("nodes", []) + n.get("floating_nodes", []):
                walk(child)

        walk(tree)
        return found

    def app_windows(self):
        return set(self.nodes())

    def is_visible(self, window):
        return window in self.nodes()

    def title(self, window):
        node = self.nodes().get(window)
        return node.get("name") or "" if node else ""

    def geometry(self, window):
        node = self.nodes().get(window)
        if node is None:
            raise Failure("sway shows no window %s" % window)
        r = node["rect"]
        # The tree is in logical pixels, the screenshot in device pixels; each
        # edge is rounded half up, as wlroots rounds it.
        x0, y0 = device_edge(r["x"], self.scale), device_edge(r["y"], self.scale)
        x1 = device_edge(r["x"] + r["width"], self.scale)
        y1 = device_edge(r["y"] + r["height"], self.scale)
        return (x0, y0, x1 - x0, y1 - y0)

    def focus(self, window):
        """The compositor must have given the window the focus by itself."""
        self.wait_for(lambda: self.nodes().get(window, {}).get("focused"),
                      "sway did not give window %s (%s) the focus within %.0f s"
                      % (window, self.title(window), WAIT))

    def wtype(self, *args):
        # Every call is a new virtual keyboard with a keymap of its own, and
        # Qt 6.4 may drop the first key press after a new keymap: F13 first,
        # which the game ignores.
        self.run(self.as_user(["wtype", "-k", "F13"] + [str(a) for a in args]))

    def press(self, key):
        self.wtype("-k", key)

    def hold(self, key, seconds):
        self.wtype("-P", key, "-s", int(seconds * 1000), "-p", key)

    def menu(self, letter, item):
        # A new keyboard closes an open menu: both keys in one call.
        self.wtype("-M", "alt", "-k", letter, "-m", "alt", "-s", 400, "-k", item)

    def resize(self, window, width, height):
        self.swaymsg("[con_id=%s]" % window, "resize", "set", "width", "%d px" % width,
                     "height", "%d px" % height)

    def set_scale(self, scale):
        self.swaymsg("output", "HEADLESS-1", "scale", str(scale))
        self.wait_for(lambda: (self.output() or {}).get("scale") == scale,
                      "sway did not switch HEADLESS-1 to scale %s" % scale)
        self.scale = scale
        # sway leaves floating windows where they were in layout pixels, which
        # at a larger scale lies off the output: back into the middle.
        self.place_windows()

    def place_windows(self):
        """The program's windows into the middle of the output, on whole device
        pixels. wlroots rounds a window's two edges each on its own, so at a
        fractional place a window may show a column more or less than its
        buffer holds, which no program can know of or mend. At a whole scale
        every place is whole: there sway centres it, as it centres a window
        the program makes anew for the new scale."""
        if self.scale == int(self.scale):
            for window in self.app_windows():
                self.swaymsg("[con_id=%s]" % window, "move", "position", "center")
            return
        width, height = (round(v / self.scale) for v in SWAY_OUTPUT)
        for window in self.app_windows():
            r = self.nodes()[window]["rect"]
            x, y = ((free - size) // 2 // 4 * 4 for free, size in
                    ((width, r["width"]), (height, r["height"])))
            self.swaymsg("[con_id=%s]" % window, "move", "position", str(x), str(y))

    def screenshot(self):
        return self.capture(self.as_user(["grim", "-t", "ppm", "-"]), tool="grim")


DESKTOPS = {d.name: d for d in (BareX, OpenboxX, Sway)}
