# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The X11 desktops: a private Xvfb alone ("xvfb"), and with the openbox
window manager ("openbox"). Keys go in through xdotool, by key code; the
screen comes from ImageMagick's import."""

import os
import re
import subprocess
import time

from desktop import (FRAMES, NATIVE, PROGRAM_PLACES, RESIZE, TITLES, Desktop, app_environment,
                     read_log)
from waiting import WAIT, Failure

X_SCREEN = (1280, 1024)  # room for the window centred and then grown to 800 x 600


class BareX(Desktop):
    """A private Xvfb and nothing else: no window manager, so no frames, and
    the focus goes where it is put."""

    name = "xvfb"
    capabilities = frozenset({NATIVE, TITLES, RESIZE, PROGRAM_PLACES})
    screen_size = X_SCREEN  # in device pixels
    TOOLS = ("Xvfb", "xdotool", "xset", "xmodmap", "xwininfo", "import")
    # xdotool's own short names for the modifiers, as the scenarios use them.
    MODIFIERS = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L", "super": "Super_L"}

    def start(self):
        display = self.start_xvfb("%dx%dx24" % self.screen_size, os.environ, "-dpi", "96")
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
    capabilities = frozenset({NATIVE, TITLES, RESIZE, PROGRAM_PLACES, FRAMES})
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
