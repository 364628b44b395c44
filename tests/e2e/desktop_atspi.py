# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The bare Xvfb (desktop_x11.py) with the accessibility bus on it, in the
private D-Bus session of in_own_session_bus(), and the program offering
itself there, at scale 1 or scaled by Qt to 2; and what the AT-SPI tests
share: the reasons they skip, the run of a test from its start to its exit
status, and the program's board found on the bus with pyatspi."""

import importlib.util
import os
import signal
import subprocess
import sys

import desktop
from desktop import NATIVE, RESIZE, TITLES, in_own_session_bus, read_log
from desktop_x11 import X_SCREEN, BareX
from waiting import Failure

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# What the AT-SPI tests need of their desktop: the program's windows found
# by their titles, and resized.
NEEDS = frozenset({NATIVE, TITLES, RESIZE})


class AccessibleX(BareX):
    """A bare Xvfb with the accessibility bus, and the program offering itself
    to its clients."""

    name = "xvfb with the accessibility bus"
    scale = 1  # the program's device pixels to a logical one
    TOOLS = BareX.TOOLS + ("dbus-run-session", "dbus-send", AT_SPI_BUS_LAUNCHER)
    keep_tmp = bool(os.environ.get("KZ_KEEP_TMP"))  # set it to look at the logs afterwards
    LOGS = ("at-spi.log", "xvfb.log")  # what logs() shows the end of

    def log_path(self, name):
        return os.path.join(self.tmp, name)

    def start(self):
        super().start()
        os.environ.update(DISPLAY=self.env["DISPLAY"])  # for pyatspi in this process
        # Every folder the session's programs keep things in is its own: no
        # user's settings take part, and nothing is left with the user's.
        for name in ("HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                     "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            folder = self.log_path(name.lower())
            os.mkdir(folder, 0o700)
            self.env[name] = folder
        self.env["GSETTINGS_BACKEND"] = "memory"
        self.servers.append(self.spawn([AT_SPI_BUS_LAUNCHER, "--launch-immediately"], self.env,
                                       self.log_path("at-spi.log"), cwd=self.tmp))
        ask = ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
               "org.a11y.Bus.GetAddress"]
        self.wait_for(lambda: "unix:" in subprocess.run(ask, env=self.env, capture_output=True,
                                                        text=True).stdout,
                      "timed out waiting for the accessibility bus")

    def start_app(self, binary, changes=None):
        super().start_app(binary, dict({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                                        "QT_ACCESSIBILITY": None}, **(changes or {})))

    def logs(self):
        """The ends of the logs of everything started here."""
        return "\n".join("--- %s:\n%s" % (name, read_log(self.log_path(name)) or "(none)")
                         for name in self.LOGS) + "\n--- kolom-zet:\n" + self.app_output()


class ScaledAccessibleX(AccessibleX):
    """The same at scale 2, as Qt scales a program on X11 by QT_SCALE_FACTOR:
    an X screen of twice the device pixels each way, so that the window has
    the room it has at scale 1."""

    name = "xvfb with the accessibility bus at scale 2"
    scale = 2
    screen_size = (X_SCREEN[0] * scale, X_SCREEN[1] * scale)

    def start_app(self, binary, changes=None):
        super().start_app(binary, dict({"QT_SCALE_FACTOR": str(self.scale)}, **(changes or {})))


def skip_reason(desktop_class):
    """Why an AT-SPI test cannot run on this machine, in the words of its SKIP
    line; None when it can."""
    lacking = NEEDS - desktop_class.capabilities
    if lacking:
        return "%s has not %s" % (desktop_class.name, ", ".join(sorted(lacking)))
    # A missing tool skips the test (CTest's SKIP_RETURN_CODE 77), naming it.
    missing = desktop_class.missing_tools()
    if missing:
        return "%s is not installed (scripts/install-deps installs it)" % ", ".join(missing)
    if desktop.Image is None:
        return "PIL is not installed (scripts/install-deps installs python3-pil)"
    if importlib.util.find_spec("pyatspi") is None:
        return "pyatspi is not installed (scripts/install-deps installs python3-pyatspi)"
    return None


def run_test(script, desk_class, binary, run, failed=None, done=None):
    """Runs run(desk, pyatspi) with the program started on a new desk_class,
    in the script's own session bus, and returns the exit status: 77 when it
    skips, 1 after a Failure, which failed(desk, failure) may tell more of
    after the logs, 0 when it passes. done(desk) comes last, either way."""
    skip = skip_reason(desk_class)
    if skip:
        print("SKIP: " + skip)
        return 77
    in_own_session_bus(script, sys.argv[1:])
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    desk = desk_class()
    try:
        desk.start()
        desk.start_app(os.path.abspath(binary))
        import pyatspi  # after DISPLAY is set: it finds the bus through the X server too

        run(desk, pyatspi)
        print("PASS")
        return 0
    except Failure as failure:
        print("FAIL: %s" % failure)
        print(desk.logs())
        if failed is not None:
            failed(desk, failure)
        return 1
    finally:
        if done is not None:
            done(desk)
        desk.stop()


def application(pyatspi):
    """The program on the accessibility bus: one of the desktop's children."""
    return pyatspi.findDescendant(pyatspi.Registry.getDesktop(0),
                                  lambda a: a.getRole() == pyatspi.ROLE_APPLICATION
                                  and a.name == "kolom-zet", breadth_first=True)


def find_board(desk, pyatspi):
    """The program, its main frame and its board "Speelbord", a canvas, once
    they show on the bus."""
    find = pyatspi.findDescendant
    app = desk.wait_for(lambda: application(pyatspi),
                        "kolom-zet did not show on the accessibility bus")
    frame = desk.wait_for(lambda: find(app, lambda a: a.getRoleName() == "frame"),
                          "no main frame")
    board = desk.wait_for(lambda: find(frame, lambda a: a.name == "Speelbord"),
                          "no board 'Speelbord'")
    if board.getRole() != pyatspi.ROLE_CANVAS:
        raise Failure("the board's role is %s, not canvas" % board.getRoleName())
    return app, frame, board
