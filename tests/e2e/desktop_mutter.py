# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""GNOME's compositor, mutter, headless, with the program as a native Wayland
client: the same verbs as every driver of desktop.py.

mutter runs in a D-Bus session of its own (dbus-run-session), beside its own
pipewire and wireplumber. It is driven through its own D-Bus interfaces, the ones GNOME's
remote desktop uses:
- keys: org.gnome.Mutter.RemoteDesktop, one session held for the whole run
  (mutter ends a session when its caller leaves the bus);
- the screen: org.gnome.Mutter.ScreenCast, a stream of the monitor read with
  GStreamer's pipewiresrc;
- the scale: org.gnome.Mutter.DisplayConfig.

mutter has no interface that lists another program's windows, so the
program's windows are found on the screen, by what only they show: the main
window by its green client area, the About dialog by the orange left edge of
its gradient, any other window (a box, a menu) as the part of the screen that
differs from the empty desktop and from those two. Their titles are not known
here (no TITLES).

Two layouts of a scaled monitor: "physical", the default on Debian 12, where a
monitor keeps its logical size whatever its scale; and "logical" (mutter's
experimental feature scale-monitor-framebuffer, GNOME's default on Debian 13),
where the logical size is the device size divided by the scale. A schema
folder of the test's own (GSETTINGS_SCHEMA_DIR) decides which.
"""

import glob
import os
import shutil
import time

from desktop import (NATIVE, RESCALE, STALE_RATIO_WARNING, Desktop, app_environment, raw_shot,
                     read_log, session_bus)
from oracle import ABOUT_FIRST, ABOUT_LAST, COLOURS, GREEN
from waiting import MENU_SETTLE, POLL, WAIT, Failure, wait_for

# A virtual monitor mutter offers scale 2 on, and whole logical pixels at
# 1.25 and 1.5 (1440 x 960, 1200 x 800): at 1600 x 1200 it offers 1.4981 for
# 1.5, while the program is told 1.5, and so blends the picture.
OUTPUT = (1800, 1200)
WAYLAND_NAME = "wayland-kz"
# The Qt decoration's title bar above a window's contents, in logical pixels.
QT_TITLE_BAR = 30
QT_BORDER = 3

KEYSYMS = {
    "Right": 0xFF53, "Left": 0xFF51, "Up": 0xFF52, "Down": 0xFF54, "Return": 0xFF0D,
    "Escape": 0xFF1B, "F1": 0xFFBE, "F2": 0xFFBF, "F13": 0xFFCA, "alt": 0xFFE9,
    "space": 0x20,
}
# The oracle's colours as a screenshot's bytes hold them.
GREEN_BYTES = bytes(GREEN)
ORANGE = bytes(ABOUT_FIRST)  # the first column of the About dialog's gradient
ABOUT_BLUE = ABOUT_LAST  # where the gradient ends
GAME_COLOURS = {bytes(c) for c in COLOURS}  # what the game paints


def keysym(name):
    if name in KEYSYMS:
        return KEYSYMS[name]
    if len(name) == 1 and name.isascii():
        return ord(name.lower())
    raise Failure("no keysym known for key %r" % name)


def green_client(shot):
    """The main window's client area: the rows holding a wide span of pure green,
    the longest run of such rows. A title bar's icon has green too, in spans too
    narrow to count."""
    row_bytes = shot.width * 3
    run = GREEN_BYTES * 8
    spans = {}
    for y in range(shot.height):
        row = shot.data[y * row_bytes:(y + 1) * row_bytes]
        first = row.find(run)
        while first >= 0 and first % 3:
            first = row.find(run, first + 1)
        if first < 0:
            continue
        last = row.rfind(run)
        while last >= 0 and last % 3:
            last = row.rfind(run, 0, last + len(run) - 1)
        if last - first >= 100 * 3:
            spans[y] = (first // 3, last // 3 + 8)
    best, start = [], None
    for y in sorted(spans):
        if start is None or y != prev + 1:
            start = y
        prev = y
        if y - start + 1 > len(best):
            best = list(range(start, y + 1))
    if not best:
        return None
    x0 = min(spans[y][0] for y in best)
    x1 = max(spans[y][1] for y in best)
    return (x0, best[0], x1 - x0, len(best))


def about_rect(shot):
    """The About dialog: the column where its gradient starts orange, down its
    whole height, and as wide as the gradient's dark blue goes on its top row."""
    row_bytes = shot.width * 3
    rows = {}
    for y in range(shot.height):
        row = shot.data[y * row_bytes:(y + 1) * row_bytes]
        at = row.find(ORANGE)
        while at >= 0:
            if at % 3 == 0:
                rows.setdefault(at // 3, []).append(y)
            at = row.find(ORANGE, at + 1)
    if not rows:
        return None
    left = max(rows, key=lambda x: len(rows[x]))
    ys = rows[left]
    if len(ys) < 50:
        return None
    top, bottom = min(ys), max(ys)
    right = left
    y = top + 4
    for x in range(left, shot.width):
        if all(abs(a - b) <= 2 for a, b in zip(shot.pixel(x, y), ABOUT_BLUE)):
            right = x
    return (left, top, right - left + 1, bottom - top + 1)


def differs(a, b, o):
    """The desktop's background is drawn again, dithered a little differently,
    once a window shows: a window differs from it by far more."""
    return abs(a[o] - b[o]) > 8 or abs(a[o + 1] - b[o + 1]) > 8 or abs(a[o + 2] - b[o + 2]) > 8


class Mutter(Desktop):
    """Headless mutter in its default layout ("physical")."""

    name = "mutter"
    layout = "physical"
    capabilities = frozenset({NATIVE, RESCALE})
    scale_apart = True  # the scale scenario is a test of its own
    KNOWN_WARNINGS = (
        (r"qt\.qpa\.wayland\.textinput: .*[Ll]eave event for surface 0x0\b.*",
         "Qt 6.8's Wayland text input is told of a leave of no surface when mutter moves "
         "the keyboard focus to a new window"),
        STALE_RATIO_WARNING,
    )
    TOOLS = ("mutter", "pipewire", "wireplumber", "dbus-run-session", "glib-compile-schemas")
    session_bus = True  # the scenario runs in a D-Bus session of its own

    @classmethod
    def missing_tools(cls):
        missing = super().missing_tools()
        try:
            import gi

            gi.require_version("Gst", "1.0")
            gi.require_version("GstApp", "1.0")
        except (ImportError, ValueError):
            missing.append("python3-gi with GStreamer's GstApp (gir1.2-gst-plugins-base-1.0)")
        if not glob.glob("/usr/lib/*/gstreamer-1.0/libgstpipewire.so"):
            missing.append("GStreamer's pipewiresrc (gstreamer1.0-pipewire)")
        return missing

    def __init__(self):
        super().__init__()
        self.scale = 1
        self.bus = None
        self.remote = None  # the remote-desktop session's object path
        self.cast = None  # (session path, pipeline, appsink)
        self.shot = None
        self.mutter = None
        self.known = {}  # window id -> its rectangle on the last screenshot
        self.empty = None  # the desktop before the program started

    # ------------------------------------------------------------ start

    def schemas(self):
        """A schema folder of our own: the system's schemas and overrides, then
        the layout's."""
        folder = os.path.join(self.tmp, "schemas")
        os.mkdir(folder)
        for path in glob.glob("/usr/share/glib-2.0/schemas/*.xml") + \
                glob.glob("/usr/share/glib-2.0/schemas/*.override"):
            shutil.copy(path, folder)
        features = "['scale-monitor-framebuffer']" if self.layout == "logical" else "[]"
        with open(os.path.join(folder, "zz-kolom-zet-test.gschema.override"), "w") as f:
            f.write("[org.gnome.mutter]\nexperimental-features=%s\n" % features)
            # No zoom while a window maps: a window is measured as it stands.
            f.write("[org.gnome.desktop.interface]\nenable-animations=false\n")
        self.run(["glib-compile-schemas", folder])
        return folder

    def start(self):
        import gi

        gi.require_version("Gst", "1.0")
        gi.require_version("GstApp", "1.0")  # an appsink's methods
        from gi.repository import Gst, GstApp  # noqa: F401

        # GStreamer's plugin cache in the test's folder, not in the caller's home.
        os.environ["GST_REGISTRY"] = os.path.join(self.tmp, "gstreamer-registry.bin")
        Gst.init(None)
        runtime = os.path.join(self.tmp, "runtime")
        home = os.path.join(self.tmp, "home")
        os.mkdir(runtime, 0o700)
        os.mkdir(home, 0o700)
        self.base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
                     "XDG_RUNTIME_DIR": runtime,
                     "DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"],
                     "XDG_CONFIG_HOME": os.path.join(home, "config"),
                     "XDG_CACHE_HOME": os.path.join(home, "cache"),
                     "XDG_DATA_HOME": os.path.join(home, "data"),
                     "LANG": os.environ.get("LANG", "C.UTF-8"),
                     "GSETTINGS_SCHEMA_DIR": self.schemas(), "GSETTINGS_BACKEND": "memory"}
        self.bus = session_bus(self.base)
        self.servers.append(self.spawn(["pipewire"], self.base, self.log("pipewire.log")))
        self.wait_for(lambda: os.path.exists(os.path.join(runtime, "pipewire-0")),
                      "pipewire opened no socket: " + read_log(self.log("pipewire.log")))
        self.servers.append(self.spawn(["wireplumber"], self.base, self.log("wireplumber.log")))
        self.mutter = self.spawn(["mutter", "--headless", "--wayland", "--no-x11",
                                  "--wayland-display", WAYLAND_NAME, "--virtual-monitor",
                                  "%dx%d" % OUTPUT], self.base, self.log("mutter.log"))
        self.servers.append(self.mutter)
        self.env = dict(self.base, WAYLAND_DISPLAY=WAYLAND_NAME)
        os.environ["PIPEWIRE_RUNTIME_DIR"] = runtime  # for pipewiresrc in this process
        self.wait_for(self.monitor, "mutter offers no monitor within %.0f s: %s"
                      % (WAIT, read_log(self.log("mutter.log"))))
        self.start_remote_desktop()
        self.start_cast()
        self.empty = self.settled_frame()
        print("mutter runs headless on %s, %s layout, monitor %s" % (
            WAYLAND_NAME, self.layout, self.monitor()[0]))

    def log(self, name):
        return os.path.join(self.tmp, name)

    def screen_alive(self):
        return self.mutter is not None and self.mutter.poll() is None

    def check_mutter(self):
        if self.mutter.poll() is not None:
            raise Failure("mutter ended (exit %s): %s" % (self.mutter.returncode,
                                                          read_log(self.log("mutter.log"))))

    # ------------------------------------------------------------ D-Bus

    def call(self, name, path, interface, method, args=None, timeout=5000):
        from gi.repository import GLib

        try:
            reply = self.bus.call_sync(name, path, interface, method, args, None, 0, timeout,
                                       None)
        except GLib.Error as error:
            raise Failure("%s.%s failed: %s" % (interface, method, error.message))
        return reply.unpack() if reply is not None else None

    def display_state(self):
        return self.call("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                         "org.gnome.Mutter.DisplayConfig", "GetCurrentState")

    def monitor(self):
        """(connector, current mode id, scales the mode offers, logical scale)."""
        self.check_mutter()
        try:
            serial, monitors, logical, _ = self.display_state()
        except Failure:
            return None
        if not monitors or not logical:
            return None
        connector = monitors[0][0][0]
        for mode in monitors[0][1]:
            if mode[6].get("is-current"):
                return connector, mode[0], mode[5], logical[0][2], serial
        return None

    def pump(self, seconds):
        """Lets the session's signals arrive."""
        from gi.repository import GLib

        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.iteration(False):
                pass
            time.sleep(0.01)

    def start_remote_desktop(self):
        from gi.repository import GLib

        name, iface = "org.gnome.Mutter.RemoteDesktop", "org.gnome.Mutter.RemoteDesktop"
        self.remote = self.call(name, "/org/gnome/Mutter/RemoteDesktop", iface,
                                "CreateSession")[0]
        self.call(name, self.remote, iface + ".Session", "Start")
        # The first key of a new session is lost: one the game ignores.
        for down in (True, False):
            self.call(name, self.remote, iface + ".Session", "NotifyKeyboardKeysym",
                      GLib.Variant("(ub)", (keysym("F13"), down)))

    def key(self, name, down):
        from gi.repository import GLib

        args = GLib.Variant("(ub)", (keysym(name), down))
        try:
            self.call("org.gnome.Mutter.RemoteDesktop", self.remote,
                      "org.gnome.Mutter.RemoteDesktop.Session", "NotifyKeyboardKeysym", args)
        except Failure:
            # mutter may end a session a moment after a change of the monitors.
            self.start_remote_desktop()
            self.call("org.gnome.Mutter.RemoteDesktop", self.remote,
                      "org.gnome.Mutter.RemoteDesktop.Session", "NotifyKeyboardKeysym", args)

    def start_cast(self):
        """A stream of the monitor into an appsink that keeps the latest frame."""
        from gi.repository import GLib, Gst

        self.stop_cast()
        name, iface = "org.gnome.Mutter.ScreenCast", "org.gnome.Mutter.ScreenCast"
        connector = self.monitor()[0]
        session = self.call(name, "/org/gnome/Mutter/ScreenCast", iface, "CreateSession",
                            GLib.Variant("(a{sv})", ({},)))[0]
        stream = self.call(name, session, iface + ".Session", "RecordMonitor",
                           GLib.Variant("(sa{sv})", (connector,
                                                     {"cursor-mode": GLib.Variant("u", 0)})))[0]
        node = []
        handler = self.bus.signal_subscribe(
            None, iface + ".Stream", "PipeWireStreamAdded", stream, None, 0,
            lambda *args: node.append(args[5].unpack()[0]), None)
        self.call(name, session, iface + ".Session", "Start")
        deadline = time.monotonic() + WAIT
        while not node:
            if time.monotonic() > deadline:
                raise Failure("mutter's screen cast named no PipeWire stream within %.0f s" % WAIT)
            self.pump(POLL)
        self.bus.signal_unsubscribe(handler)
        # keepalive-time: the last frame again when nothing changes, so that a
        # stream that has sent one is known to be alive.
        pipeline = Gst.parse_launch(
            "pipewiresrc path=%d always-copy=true keepalive-time=250 ! videoconvert ! "
            "video/x-raw,format=RGB ! appsink name=sink max-buffers=1 drop=true sync=false"
            % node[0])
        sink = pipeline.get_by_name("sink")
        pipeline.set_state(Gst.State.PLAYING)
        self.cast = (session, pipeline, sink)
        self.shot = None
        self.shot_time = 0
        self.frame(wait=WAIT)

    def settled_frame(self):
        """A frame that the next half second does not change: the first ones show
        the desktop before its background is drawn."""
        deadline = time.monotonic() + WAIT
        last = self.frame()
        while True:
            time.sleep(0.5)
            shot = self.frame()
            if shot.data == last.data:
                return shot
            if time.monotonic() > deadline:
                raise Failure("mutter's empty desktop did not settle within %.0f s" % WAIT, shot)
            last = shot

    def stop_cast(self):
        from gi.repository import Gst

        if self.cast is None:
            return
        session, pipeline, _ = self.cast
        self.cast = None
        pipeline.set_state(Gst.State.NULL)
        try:
            self.call("org.gnome.Mutter.ScreenCast", session,
                      "org.gnome.Mutter.ScreenCast.Session", "Stop")
        except Failure:
            pass

    def frame(self, wait=0.0):
        """The newest frame of the stream, or the last one when none is newer."""
        from gi.repository import Gst

        sink = self.cast[2]
        sample = sink.try_pull_sample(int(wait * Gst.SECOND)) if wait else None
        while True:
            newer = sink.try_pull_sample(0)
            if newer is None:
                break
            sample = newer
        if sample is not None:
            caps = sample.get_caps().get_structure(0)
            width, height = caps.get_value("width"), caps.get_value("height")
            buffer = sample.get_buffer()
            data = buffer.extract_dup(0, buffer.get_size())
            self.shot = raw_shot(width, height, data, "RGB", len(data) // height)
            self.shot_time = time.monotonic()
        if self.shot is None:
            raise Failure("mutter's screen cast sent no frame within %.0f s" % wait)
        # keepalive-time sends the last frame again four times a second.
        if time.monotonic() - self.shot_time > 2.0:
            raise Failure("mutter's screen cast stopped sending frames")
        return self.shot

    # ------------------------------------------------------------ the verbs

    def start_app(self, binary, changes=None):
        if self.app is not None:
            # The program that ran before may stay in the cast's frames a moment
            # after it ended; its window would be taken for the new one's.
            wait_for(lambda: not self.app_windows(),
                     "the window of the program that ended still shows on the screen")
        env = app_environment(dict(os.environ, **self.env), changes)
        kept = {k: v for k, v in env.items()
                if k in self.base or k in ("WAYLAND_DISPLAY", "LSAN_OPTIONS", "ASAN_OPTIONS",
                                           "UBSAN_OPTIONS") or k in (changes or {})}
        kept["QT_QPA_PLATFORM"] = "wayland"
        for name in ("GSETTINGS_SCHEMA_DIR", "GSETTINGS_BACKEND"):
            kept.pop(name, None)
        self.launch_app([binary], kept)

    def screenshot(self):
        self.check_mutter()
        self.last_shot = self.frame(wait=0.2 if self.shot is None else 0)
        return self.last_shot

    def windows_on(self, shot):
        """The program's windows seen on one screenshot: id -> rectangle."""
        found = {}
        client = green_client(shot)
        if client:
            x, y, w, h = client
            # Up the decoration's left border to its top, then down its title bar:
            # the menu bar lies between that and the green.
            top = y
            while top > 0 and shot.pixel(x - 1, top - 1) == shot.pixel(x - 1, y - 1):
                top -= 1
            menu_top = min(y - 1, top + self.device(QT_TITLE_BAR))
            found["main"] = (x, menu_top, w, y + h - menu_top)
        about = about_rect(shot)
        if about:
            found["about"] = about
        other = self.other_window(shot, [self.outer(r) for r in found.values()],
                                  [client] if client else [])
        if other:
            found["other"] = other
        return found

    def device(self, logical):
        return int(round(logical * self.scale))

    def outer(self, rect):
        """A window's contents with the Qt decoration around them."""
        x, y, w, h = rect
        # And a little more: antialiased corners and borders.
        b, t = self.device(QT_BORDER + 2), self.device(QT_TITLE_BAR + 2)
        return (x - b, y - t, w + 2 * b, h + t + b)

    def other_window(self, shot, known, boards):
        """The contents of a decorated window that is neither of the known ones: the
        box around whatever differs from the empty desktop outside them, and
        whatever on a board is no colour the game paints (a box may open over it)."""
        empty = self.empty
        if empty is None or (empty.width, empty.height) != (shot.width, shot.height):
            return None
        step = 4
        xs, ys = [], []
        for y in range(0, shot.height, step):
            row = y * shot.width * 3
            for x in range(0, shot.width, step):
                o = row + x * 3
                if any(bx <= x < bx + bw and by <= y < by + bh for bx, by, bw, bh in boards):
                    if shot.data[o:o + 3] in GAME_COLOURS:
                        continue
                elif not differs(shot.data, empty.data, o) or \
                        any(kx <= x < kx + kw and ky <= y < ky + kh for kx, ky, kw, kh in known):
                    continue
                xs.append(x)
                ys.append(y)
        if not xs or max(xs) - min(xs) < 32 or max(ys) - min(ys) < 32:
            return None  # no window: an edge of a known one
        x0, x1 = max(min(xs) - step, 0), min(max(xs) + step, shot.width - 1)
        y0, y1 = max(min(ys) - step, 0), min(max(ys) + step, shot.height - 1)

        def changed(x, y):
            o = (y * shot.width + x) * 3
            if any(bx <= x < bx + bw and by <= y < by + bh for bx, by, bw, bh in boards):
                return shot.data[o:o + 3] not in GAME_COLOURS
            return differs(shot.data, empty.data, o)

        mid_x, mid_y = (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2
        while x0 < mid_x and not changed(x0, mid_y):
            x0 += 1
        while x1 > mid_x and not changed(x1, mid_y):
            x1 -= 1
        while y0 < mid_y and not changed(mid_x, y0):
            y0 += 1
        while y1 > mid_y and not changed(mid_x, y1):
            y1 -= 1
        b, t = self.device(QT_BORDER), self.device(QT_TITLE_BAR)
        return (x0 + b, y0 + t, x1 - x0 + 1 - 2 * b, y1 - y0 + 1 - t - b)

    def app_windows(self):
        self.known = self.windows_on(self.screenshot())
        return set(self.known)

    def find_window(self, pattern, what, timeout=10.0):
        wanted = {"main window": "main", "About dialog": "about"}.get(what)
        if wanted is None:
            raise Failure("the mutter driver finds windows by what they show, and knows no %s"
                          % what)
        return self.wait_for(lambda: wanted if wanted in self.app_windows() else None,
                             "no %s showed on the screen within %.0f s" % (what, timeout),
                             timeout)

    def is_visible(self, window):
        return window in self.app_windows()

    def title(self, window):
        return ""  # mutter tells no one

    def geometry(self, window):
        """The window's place once two looks a moment apart agree: a box may be
        shown first and then grown to its size."""
        deadline = time.monotonic() + WAIT
        last = None
        while True:
            if window not in self.app_windows():
                raise Failure("the %s window does not show on the screen" % window,
                              self.last_shot)
            rect = self.known[window]
            if rect == last or time.monotonic() > deadline:
                return rect
            last = rect
            time.sleep(0.15)

    def focus(self, window):
        pass  # mutter gives it; only the keys that follow can tell

    def press(self, key):
        names = key.split("+")
        for name in names:
            self.key(name, True)
        for name in reversed(names):
            self.key(name, False)

    def hold(self, key, seconds):
        self.key(key, True)
        time.sleep(seconds)
        self.key(key, False)

    def menu(self, letter, item):
        """Alt+letter, then the item's key once the menu shows."""
        before = self.app_windows()
        # Alt held a moment first, as a hand holds it: its modifier state has
        # reached the program before the letter does.
        self.key("alt", True)
        time.sleep(0.1)
        self.press(letter)
        time.sleep(0.1)
        self.key("alt", False)
        self.wait_for(lambda: self.app_windows() - before,
                      "Alt+%s opened no menu within %.0f s" % (letter.upper(), WAIT))
        # Shown is not yet holding the keyboard: on a busy machine a key at
        # once went to the main window, and the menu closed unused.
        time.sleep(MENU_SETTLE)
        self.press(item)

    def resize(self, window, width, height):
        raise Failure("mutter lets no other program resize a window")

    def set_scale(self, scale):
        from gi.repository import GLib

        connector, mode, scales, _, serial = self.monitor()
        # Fractional scales are offered as ones that divide the mode into whole
        # logical pixels: 1.4981... for 1.5 at 1600 x 1200.
        offered = [s for s in scales if abs(s - scale) < 0.01]
        if not offered:
            raise Failure("mutter offers no scale %s for %s, only %s" % (scale, connector, scales))
        scale = offered[0]
        config = [(0, 0, float(scale), 0, True, [(connector, mode, {})])]
        self.call("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                  "org.gnome.Mutter.DisplayConfig", "ApplyMonitorsConfig",
                  GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})", (serial, 1, config, {})))
        self.wait_for(lambda: abs((self.monitor() or (0, 0, 0, 0))[3] - scale) < 1e-6,
                      "mutter did not switch to scale %s" % scale)
        self.scale = scale
        # After a change the stream may send nothing more, and the logical
        # layout ends the remote-desktop session: new ones.
        self.pump(0.3)
        self.start_cast()
        self.start_remote_desktop()

    def stop(self):
        try:
            self.stop_cast()
        except Exception:
            pass
        super().stop()


class MutterLogical(Mutter):
    """Headless mutter with scale-monitor-framebuffer: a scale changes the
    monitor's logical size."""

    name = "mutter-logical"
    layout = "logical"
