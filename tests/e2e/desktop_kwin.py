# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Plasma's compositor, kwin_wayland, on a virtual output, with the program
as a native Wayland client: the same verbs as every driver of desktop.py.

kwin runs in a D-Bus session of its own (dbus-run-session) and is driven
through what it offers its own tools:
- the windows: a KWin script, loaded through org.kde.kwin.Scripting, that
  calls the test back over D-Bus with every window's caption, process and
  place;
- keys: the org_kde_kwin_fake_input Wayland protocol, spoken here directly on
  kwin's socket (a virtual keyboard kwin has not; uinput a container has not);
- the scale: kscreen-doctor, Plasma's own tool for its outputs;
- the screen: org.kde.KWin.ScreenShot2.CaptureWorkspace, read from a pipe
  while the call runs. Without a GPU, kwin 6 composites with QPainter and
  captures nothing itself: then kwin runs again, nested in a window of a
  private Xvfb the size of its output (its X11 backend), and the screen is
  read from that X server. The program is kwin's Wayland client either way.

The binary carries a file capability (cap_sys_resource, cap_sys_nice) that a
container's bounding set may lack; then it cannot be started at all, and a
copy without it, in the test's folder, is run instead.
"""

import errno
import json
import math
import re
import os
import select
import shutil
import socket
import struct
import subprocess
import time

from desktop import (NATIVE, RESCALE, TITLES, Desktop, Unavailable, app_environment, raw_shot,
                     read_log, session_bus)
from waiting import MENU_SETTLE, WAIT, Failure


OUTPUT = (1600, 1200)
# ScreenShot2's answer when kwin captures nothing.
CANCELLED = "org.kde.KWin.ScreenShot2.Error.Cancelled"
UNKNOWN_OBJECT = "org.freedesktop.DBus.Error.UnknownObject"
SOCKET = "wayland-kz"
# Linux input key codes (linux/input-event-codes.h), what fake input sends.
KEYCODES = {
    "Escape": 1, "Return": 28, "alt": 56, "F1": 59, "F2": 60, "Up": 103, "Left": 105,
    "Right": 106, "Down": 108, "F13": 183, "space": 57,
    "a": 30, "s": 31, "h": 35, "o": 24,
}
# The test's object that a script calls back with its result, as JSON.
ANSWER_PATH = "/nl/kolomzet/Test"
ANSWER_INTERFACE = "nl.kolomzet.Test"
ANSWER_XML = """<node><interface name="%s"><method name="Done">
<arg type="s" name="tag" direction="in"/><arg type="s" name="result" direction="in"/>
</method></interface></node>""" % ANSWER_INTERFACE
LIST_SCRIPT = """
var all = workspace.windowList ? workspace.windowList() : workspace.clientList();
var result = [];
for (var i = 0; i < all.length; i++) {
    var w = all[i], b = w.bufferGeometry, f = w.frameGeometry;
    result.push({
        id: String(w.internalId), pid: w.pid, caption: w.caption, minimized: w.minimized,
        hidden: !!w.hidden, active: w.active,
        client: [b.x, b.y, b.width, b.height], frame: [f.x, f.y, f.width, f.height]});
}
"""
# kwin leaves a window where it was in logical pixels when the output's scale
# changes, which at a larger scale lies partly off the output: back into the
# middle, as a user would put it.
CENTRE_SCRIPT = """
var all = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (var i = 0; i < all.length; i++) {
    var w = all[i], f = w.frameGeometry;
    if (!w.normalWindow) continue;
    // The placement area of the window's own output; kwin 5 and 6 both take a window here.
    var area = workspace.clientArea(0, w);
    w.frameGeometry = {x: Math.round(area.x + (area.width - f.width) / 2),
                       y: Math.round(area.y + (area.height - f.height) / 2),
                       width: f.width, height: f.height};
}
var result = null;
"""


def kwin_edge(logical, scale):
    """The device pixel where kwin shows an edge at a logical place: half a
    pixel goes down, not up as in wlroots (rounded first to a millionth:
    226.33... times 1.5 is 339.5)."""
    return math.ceil(round(logical * scale, 6) - 0.5)


class KWinClient:
    """A Wayland client of kwin's fake input protocol, for keys: just enough of
    the wire format for the registry, one bind and its requests."""

    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id = 2
        self.buffer = b""
        self.registry = self.new_id()
        self.send(1, 1, struct.pack("<I", self.registry))  # wl_display.get_registry
        self.globals = {}
        for obj, opcode, body in self.roundtrip():
            if obj == self.registry and opcode == 0:  # wl_registry.global
                name, length = struct.unpack("<II", body[:8])
                interface = body[8:8 + length - 1].decode()
                version = struct.unpack("<I", body[8 + length + (-length % 4):][:4])[0]
                self.globals.setdefault(interface, (name, version))
        self.fake = self.bind("org_kde_kwin_fake_input", 4, "keyboard keys")
        self.send(self.fake, 0, self.string("kolom-zet tests") + self.string("end-to-end test"))
        self.roundtrip()

    def bind(self, interface, version, what):
        name, offered = self.globals.get(interface, (0, 0))
        if offered < version:
            raise Failure("kwin offers no %s of version %d (%s)" % (interface, version, what))
        obj = self.new_id()
        self.send(self.registry, 0, struct.pack("<I", name) + self.string(interface)
                  + struct.pack("<II", version, obj))  # wl_registry.bind
        return obj

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    @staticmethod
    def string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    def send(self, obj, opcode, body=b""):
        self.sock.sendall(struct.pack("<II", obj, (8 + len(body)) << 16 | opcode) + body)

    def roundtrip(self):
        """The events up to the answer of a wl_display.sync."""
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))
        events = []
        deadline = time.monotonic() + WAIT
        while True:
            while len(self.buffer) >= 8:
                obj, word = struct.unpack("<II", self.buffer[:8])
                size = word >> 16
                if len(self.buffer) < size:
                    break
                body, self.buffer = self.buffer[8:size], self.buffer[size:]
                if obj == callback:
                    return events
                if obj == 1 and word & 0xFFFF == 0:  # wl_display.error
                    raise Failure("kwin refused a fake-input request: %r" % body)
                events.append((obj, word & 0xFFFF, body))
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.sock], [], [], left)[0]:
                raise Failure("kwin did not answer on its Wayland socket within %.0f s" % WAIT)
            data = self.sock.recv(65536)
            if not data:
                raise Failure("kwin closed the fake-input connection")
            self.buffer += data

    def key(self, code, down):
        self.send(self.fake, 10, struct.pack("<II", code, 1 if down else 0))  # keyboard_key
        self.roundtrip()

    def close(self):
        self.sock.close()


class KWin(Desktop):
    """kwin_wayland on a virtual output: its own frames (Breeze), its own focus."""

    name = "kwin"
    capabilities = frozenset({NATIVE, TITLES, RESCALE})
    scale_apart = True  # the scale scenario is a test of its own
    TOOLS = ("kwin_wayland", "dbus-run-session", "kscreen-doctor")
    session_bus = True  # the scenario runs in a D-Bus session of its own
    # What kwin nested on an X server needs, where it captures nothing itself.
    NESTED_TOOLS = ("Xvfb", "import")

    @classmethod
    def missing_tools(cls):
        missing = super().missing_tools()
        try:
            import gi  # noqa: F401
        except ImportError:
            missing.append("python3-gi")
        return missing

    def __init__(self):
        super().__init__()
        self.scale = 1
        self.bus = None
        self.kwin = None
        self.kwin_log = None
        self.socket = None
        # The X server kwin is nested on, where it captures nothing itself.
        self.display = None
        self.keys = None
        self.queries = 0
        self.answers = {}  # a script's tag -> its result
        self.captured = False  # kwin has captured a screenshot itself

    def log(self, name):
        return os.path.join(self.tmp, name)

    def kwin_binary(self):
        """kwin_wayland, or a copy without its file capability where a container
        cannot grant it."""
        binary = shutil.which("kwin_wayland")
        try:
            subprocess.run([binary, "--version"], capture_output=True, timeout=10)
            return binary
        except PermissionError as error:
            if error.errno != errno.EPERM:
                raise
        copy = os.path.join(self.tmp, "kwin_wayland")
        shutil.copy(binary, copy)  # the copy carries no capability
        print("     kwin_wayland cannot start here with its file capability; running a copy "
              "without it")
        return copy

    def start(self):
        runtime = os.path.join(self.tmp, "runtime")
        home = os.path.join(self.tmp, "home")
        config = os.path.join(home, "config")
        os.mkdir(runtime, 0o700)
        os.mkdir(home, 0o700)
        os.mkdir(config)
        # The compositor's key repeat is what a held key does.
        with open(os.path.join(config, "kcminputrc"), "w") as f:
            f.write("[Keyboard]\nRepeatDelay=250\nRepeatRate=30\n")
        self.base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
                     "XDG_RUNTIME_DIR": runtime,
                     "DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"],
                     "XDG_CONFIG_HOME": config,
                     "XDG_CACHE_HOME": os.path.join(home, "cache"),
                     "XDG_DATA_HOME": os.path.join(home, "data"),
                     "LANG": os.environ.get("LANG", "C.UTF-8")}
        self.start_kwin(["--virtual"], SOCKET, "kwin.log")
        why = self.cannot_capture()
        where = "on a virtual output"
        if why:
            missing = [t for t in self.NESTED_TOOLS if shutil.which(t) is None]
            if missing:
                raise Unavailable("%s; nested on an X server it would need %s"
                                  % (why, ", ".join(missing)))
            print("     %s: kwin runs again nested on a private Xvfb, read from there" % why)
            self.stop_kwin()
            # Its clients reach it on Linux's abstract socket alone: no folder
            # of sockets is left in /tmp.
            self.display = self.start_xvfb("%dx%dx24" % OUTPUT, self.base, "-nolisten", "unix")
            self.start_kwin(["--x11-display", self.display], SOCKET + "-nested",
                            "kwin-nested.log")
            where = "nested on the Xvfb %s" % self.display
        self.keys = KWinClient(os.path.join(runtime, self.socket))
        self.press("F13")  # a first key the game ignores, as on the other desktops
        print("kwin runs %s on %s" % (where, self.socket))

    def start_kwin(self, backend, socket_name, log_name):
        from gi.repository import Gio

        self.socket = socket_name
        self.kwin_log = self.log(log_name)
        kwin_env = dict(self.base, KWIN_WAYLAND_NO_PERMISSION_CHECKS="1",
                        KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1")
        if self.display:
            kwin_env["DISPLAY"] = self.display
        self.kwin = self.spawn([self.kwin_binary()] + backend + [
            "--width", str(OUTPUT[0]), "--height", str(OUTPUT[1]), "--socket", socket_name,
            "--no-lockscreen"], kwin_env, self.kwin_log)
        self.servers.append(self.kwin)
        self.env = dict(self.base, WAYLAND_DISPLAY=socket_name)
        runtime = self.base["XDG_RUNTIME_DIR"]
        self.wait_for(lambda: self.check_kwin() or os.path.exists(os.path.join(runtime,
                                                                               socket_name)),
                      "kwin opened no Wayland socket: " + read_log(self.kwin_log))
        self.bus = session_bus(self.base)
        answers = Gio.DBusNodeInfo.new_for_xml(ANSWER_XML).interfaces[0]
        self.bus.register_object(ANSWER_PATH, answers, self.answered, None, None)
        self.wait_for(self.scripting_ready, "kwin offers no scripting on D-Bus: "
                      + read_log(self.kwin_log))

    def stop_kwin(self):
        """Ends kwin, after the test's bus connection to it, and waits for its end."""
        self.bus.close_sync(None)
        self.kwin.terminate()
        try:
            self.kwin.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.kwin.kill()
            self.kwin.wait(timeout=5)
        self.servers.remove(self.kwin)

    def cannot_capture(self):
        """Why kwin's own screenshots cannot be had here; None when they can."""
        if not self.has_screenshots():
            return ("kwin offers no org.kde.KWin.ScreenShot2 here (without a GPU kwin 6 "
                    "composites with QPainter and has none)")
        # Later kwin 6 offers the interface with QPainter too, and cancels
        # every capture: it captures only what it composites with OpenGL.
        try:
            self.screenshot()
        except Failure as failure:
            if getattr(failure, "dbus_error", None) == CANCELLED:
                return ("kwin cancels every screenshot here (without a GPU kwin 6 composites "
                        "with QPainter and captures nothing)")
            raise
        return None

    def has_screenshots(self):
        try:
            self.call("/org/kde/KWin/ScreenShot2", "org.freedesktop.DBus.Introspectable",
                      "Introspect")
        except Failure:
            return False
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            xml = self.call("/org/kde/KWin/ScreenShot2", "org.freedesktop.DBus.Introspectable",
                            "Introspect")[0]
            if "CaptureWorkspace" in xml:
                return True
            time.sleep(0.1)
        return False

    def check_kwin(self):
        if self.kwin.poll() is not None:
            raise Failure("kwin ended (exit %s): %s" % (self.kwin.returncode,
                                                        read_log(self.kwin_log)))
        return False

    def screen_alive(self):
        return self.kwin is not None and self.kwin.poll() is None

    def call(self, path, interface, method, args=None, timeout=5000):
        from gi.repository import GLib

        try:
            reply = self.bus.call_sync("org.kde.KWin", path, interface, method, args, None, 0,
                                       timeout, None)
        except GLib.Error as error:
            raise Failure("%s.%s failed: %s" % (interface, method, error.message))
        return reply.unpack() if reply is not None else None

    def scripting_ready(self):
        self.check_kwin()
        try:
            self.call("/Scripting", "org.kde.kwin.Scripting", "isScriptLoaded",
                      self.variant("(s)", ("none",)))
            return True
        except Failure:
            return False

    @staticmethod
    def variant(signature, values):
        from gi.repository import GLib

        return GLib.Variant(signature, values)

    def answered(self, connection, sender, path, interface, method, args, invocation):
        tag, result = args.unpack()
        self.answers[tag] = json.loads(result)
        invocation.return_value(None)

    def script(self, plugin, source):
        """Runs a KWin script, which ends by calling the test back with its
        variable result; returns that."""
        from gi.repository import GLib

        self.check_kwin()
        self.queries += 1
        tag = "q%d" % self.queries
        path = self.log("%s-%s.js" % (plugin, tag))
        with open(path, "w") as f:
            f.write(source + "\ncallDBus(%s, %s, %s, \"Done\", %s, JSON.stringify(result));\n"
                    % tuple(json.dumps(v) for v in (self.bus.get_unique_name(), ANSWER_PATH,
                                                   ANSWER_INTERFACE, tag)))
        script = self.call("/Scripting", "org.kde.kwin.Scripting", "loadScript",
                           self.variant("(ss)", (path, plugin)))[0]
        try:
            # kwin 5 registers a script as /N, kwin 6 as /Scripting/ScriptN.
            for object_path in ("/Scripting/Script%d" % script, "/%d" % script):
                try:
                    self.call(object_path, "org.kde.kwin.Script", "run")
                    break
                except Failure:
                    continue
            else:
                raise Failure("kwin ran no script %d" % script)
            context = GLib.MainContext.default()
            deadline = time.monotonic() + WAIT
            while tag not in self.answers:
                while context.iteration(False):
                    pass
                if time.monotonic() > deadline:
                    raise Failure("kwin's script %s did not call back within %.0f s: %s"
                                  % (plugin, WAIT, read_log(self.kwin_log)))
                self.check_kwin()
                time.sleep(0.01)
            return self.answers.pop(tag)
        finally:
            self.call("/Scripting", "org.kde.kwin.Scripting", "unloadScript",
                      self.variant("(s)", (plugin,)))
            os.unlink(path)

    def windows(self):
        """Every window kwin manages, from a script that calls back with them."""
        return {w["id"]: w for w in self.script("kolom-zet-test-list", LIST_SCRIPT)}

    def app_window_list(self):
        return {i: w for i, w in self.windows().items()
                if self.app is not None and w["pid"] == self.app.pid
                and not w["minimized"] and not w["hidden"]}

    def app_windows(self):
        return set(self.app_window_list())

    def is_visible(self, window):
        return window in self.app_window_list()

    def title(self, window):
        """The window's own title: kwin marks a second window of the same title
        with " <2>" in its caption."""
        w = self.app_window_list().get(window)
        return re.sub(r" <\d+>$", "", w["caption"]) if w else ""

    def geometry(self, window):
        w = self.app_window_list().get(window)
        if w is None:
            raise Failure("kwin shows no window %s" % window)
        # kwin's places are logical pixels, the screenshot device pixels. At a
        # fractional scale an edge may fall on half a device pixel: kwin shows
        # it on the pixel before.
        x, y, width, height = w["client"]
        left, top = kwin_edge(x, self.scale), kwin_edge(y, self.scale)
        return (left, top, kwin_edge(x + width, self.scale) - left,
                kwin_edge(y + height, self.scale) - top)

    def focus(self, window):
        """kwin must have given the window the focus by itself. A window that
        goes away meanwhile (the program replaced it) is a failure at once."""
        def active():
            windows = self.app_window_list()
            if window not in windows:
                raise Failure("kwin shows no window %s any more" % window)
            return windows[window]["active"]

        def said():
            windows = self.app_window_list()
            return ("kwin did not give window %s (%s) the focus within %.0f s; the program's "
                    "windows: %s" % (window, self.title(window), WAIT,
                                     ", ".join("%s %r%s" % (i, w["caption"],
                                                            " active" if w["active"] else "")
                                               for i, w in windows.items()) or "none"))

        self.wait_for(active, said)

    def start_app(self, binary, changes=None):
        env = app_environment(dict(os.environ, **self.env), changes)
        kept = {k: v for k, v in env.items()
                if k in self.env or k in ("LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS")
                or k in (changes or {})}
        kept["QT_QPA_PLATFORM"] = "wayland"
        self.launch_app([binary], kept)

    def code(self, key):
        if key not in KEYCODES:
            raise Failure("no key code known for key %r" % key)
        return KEYCODES[key]

    def press(self, key):
        names = key.split("+")
        for name in names:
            self.keys.key(self.code(name), True)
        for name in reversed(names):
            self.keys.key(self.code(name), False)

    def hold(self, key, seconds):
        self.keys.key(self.code(key), True)
        time.sleep(seconds)
        self.keys.key(self.code(key), False)

    def menu(self, letter, item):
        """Alt+letter, then the item's key once the menu's popup is there and
        has had a moment to take the keyboard."""
        before = self.app_windows()
        self.press("alt+" + letter)
        self.wait_for(lambda: self.app_windows() - before,
                      "Alt+%s opened no menu within %.0f s" % (letter.upper(), WAIT))
        time.sleep(MENU_SETTLE)
        self.press(item)

    def screenshot(self):
        """The whole output in device pixels."""
        self.check_kwin()
        if self.display:
            # kwin's window covers the X screen: the output as kwin shows it.
            return self.capture(["env", "DISPLAY=" + self.display, "import", "-window", "root",
                                 "-depth", "8", "ppm:-"], tool="import")
        # kwin composites afresh after a change of its output, a moment after
        # kscreen-doctor sees the change: its screenshots are away meanwhile,
        # and one under way is cancelled. Where it has captured before, it
        # captures again.
        deadline = time.monotonic() + WAIT
        while True:
            try:
                shot = self.workspace_shot()
                self.captured = True
                return shot
            except Failure as failure:
                passing = (UNKNOWN_OBJECT, CANCELLED) if self.captured else ()
                if getattr(failure, "dbus_error", None) not in passing or \
                        time.monotonic() > deadline:
                    raise
            time.sleep(0.05)

    def workspace_shot(self):
        """The whole workspace, read from a pipe while kwin writes it."""
        from gi.repository import Gio, GLib

        read_end, write_end = os.pipe()
        fds = Gio.UnixFDList.new()
        index = fds.append(write_end)
        os.close(write_end)
        replies = []
        self.bus.call_with_unix_fd_list(
            "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
            "CaptureWorkspace", GLib.Variant("(a{sv}h)", (
                {"native-resolution": GLib.Variant("b", True)}, index)),
            None, 0, 10000, fds, None,
            lambda conn, result: replies.append(self.finish(conn, result)))
        del fds  # our copy of the write end: kwin's is the last one
        chunks, eof = [], False
        context = GLib.MainContext.default()
        deadline = time.monotonic() + 10
        try:
            while not (replies and eof):
                while context.iteration(False):
                    pass
                if not eof and select.select([read_end], [], [], 0.01)[0]:
                    chunk = os.read(read_end, 1 << 20)
                    if chunk:
                        chunks.append(chunk)
                    else:
                        eof = True
                elif eof:
                    time.sleep(0.005)
                if time.monotonic() > deadline:
                    raise Failure("kwin's screenshot did not arrive within 10 s")
        finally:
            os.close(read_end)
        reply = replies[0]
        if isinstance(reply, Exception):
            failure = Failure("kwin's screenshot failed: %s" % reply.args[0])
            failure.dbus_error = reply.args[1]
            raise failure
        info = reply
        width, height, stride = info["width"], info["height"], info["stride"]
        data = b"".join(chunks)
        if len(data) < stride * height or info.get("type") != "raw":
            raise Failure("kwin's screenshot is %d bytes, not %dx%d: %s"
                          % (len(data), width, height, info))
        # QImage's 32-bit formats lie in memory as B, G, R, A (opaque here).
        self.last_shot = raw_shot(width, height, data, "BGRX", stride)
        return self.last_shot

    @staticmethod
    def finish(conn, result):
        from gi.repository import Gio, GLib

        try:
            return conn.call_with_unix_fd_list_finish(result)[0].unpack()[0]
        except GLib.Error as error:
            return Exception(error.message, Gio.DBusError.get_remote_error(error))

    def kscreen_doctor(self, *args):
        # It speaks Wayland to kwin through Qt's plugin.
        env = dict(self.env, QT_QPA_PLATFORM="wayland")
        return self.run(["kscreen-doctor"] + list(args), timeout=WAIT, env=env)

    def output(self):
        """kwin's one enabled output, as kscreen-doctor tells it."""
        outputs = [o for o in json.loads(self.kscreen_doctor("--json"))["outputs"]
                   if o.get("enabled")]
        if len(outputs) != 1:
            raise Failure("kscreen-doctor shows %d enabled outputs of kwin's, not one: %s"
                          % (len(outputs), [o.get("name") for o in outputs]))
        return outputs[0]

    def set_scale(self, scale):
        name = self.output()["name"]
        self.kscreen_doctor("output.%s.scale.%s" % (name, scale))
        # kscreen-doctor ends well also where kwin refuses: kwin's own word.
        self.wait_for(lambda: abs(self.output()["scale"] - scale) < 1e-6,
                      lambda: "kwin did not switch its output %s to scale %s; it shows %s"
                      % (name, scale, self.output()["scale"]))
        self.scale = scale
        # The program's window at its new size, in the middle of the output again.
        self.script("kolom-zet-test-centre", CENTRE_SCRIPT)

    def stop(self):
        if self.keys is not None:
            self.keys.close()
            self.keys = None
        super().stop()
