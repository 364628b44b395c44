# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The headless sway compositor ("sway"), with the program as a native
Wayland client: its windows from sway's tree, keys from wtype, the screen
from grim, the scale and the windows' places through swaymsg."""

import glob
import json
import math
import os

from desktop import (NATIVE, RESCALE, RESIZE, STALE_RATIO_WARNING, TEST_PLACES, TITLES, Desktop,
                     app_environment, read_log, unprivileged_ids)
from waiting import WAIT, Failure

# Whole logical pixels at every scale the tests use (1440 x 960 at 1.25,
# 1200 x 800 at 1.5, 900 x 600 at 2): at a fractional logical size the
# compositor composes the output a fraction off and blends every window.
SWAY_OUTPUT = (1800, 1200)


def device_edge(logical, scale):
    """Where a window's edge at this logical coordinate falls in device pixels:
    rounded half up, as compositors round it."""
    return int(math.floor(logical * scale + 0.5))


class Sway(Desktop):
    """The headless sway compositor: the program is a native Wayland client,
    keys come from wtype's virtual keyboards, the screen from grim."""

    name = "sway"
    # The test places windows on whole device pixels, at every scale.
    capabilities = frozenset({NATIVE, TITLES, RESIZE, RESCALE, TEST_PLACES})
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
