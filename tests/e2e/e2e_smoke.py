#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""End-to-end test of the real kolom-zet program on a real desktop.

Starts a private desktop (--desktop, one of desktops.py: a bare Xvfb, Xvfb
with the openbox window manager, the headless sway, mutter or kwin Wayland
compositors, or Wine's Windows desktop), runs the program on it, drives it
with real key events and reads the result back from screenshots of the
screen. The pixels it looks at come from the board layout the program uses,
computed by the oracle (oracle.py) for the client size found on the screen.
A scenario (--scenario, one of scenarios.py) is the same on every desktop;
what only some desktops have (frames and a focus policy, a scale of their
own) is tried where it exists, and a scenario that needs what a desktop
lacks is skipped there.

Exit status 0 when every step passes; 1 at the first failing step, after
printing what was expected where, what was seen, and the path of a PNG of the
screen that showed it; 77, the test skipped, when a tool it needs is missing.
Run it with the system python3: the pictures are read and written with PIL
(python3-pil), and the GNOME and Plasma drivers use python3-gi.
"""

import argparse
import atexit
import os
import re
import shutil
import signal
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import desktop  # noqa: E402
from desktop import INSTALLER, Unavailable  # noqa: E402
from desktops import DESKTOPS  # noqa: E402
from scenarios import SCENARIOS  # noqa: E402
from waiting import Failure  # noqa: E402


def default_scenario(desktop_class):
    """The first scenario the desktop has every capability for."""
    return next(s for s in SCENARIOS.values() if s.needs <= desktop_class.capabilities)


def default_binary():
    """The build's program when run from the build tree, else kolom-zet on PATH."""
    for candidate in ("app/kolom-zet", "../app/kolom-zet"):
        if os.access(candidate, os.X_OK):
            return os.path.abspath(candidate)
    return shutil.which("kolom-zet")


def save_failure_shot(failure_dir, desktop_name, step, shot):
    os.makedirs(failure_dir, exist_ok=True)
    name = "e2e_smoke_%s_%s.png" % (desktop_name, re.sub(r"\W+", "_", step).strip("_"))
    path = os.path.join(os.path.abspath(failure_dir), name)
    shot.save_png(path)
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--desktop", choices=sorted(DESKTOPS), default="xvfb",
                        help="where the program runs (default: %(default)s)")
    parser.add_argument("--binary", help="the program to test (default: app/kolom-zet or "
                        "../app/kolom-zet from here, else kolom-zet on PATH); on a desktop "
                        "that installs it (wine), the Windows installer")
    parser.add_argument("--screenshot", metavar="PATH",
                        help="save a PNG of the window mid-game (after the held Down) to PATH")
    parser.add_argument("--box-screenshot", metavar="PATH",
                        help="under a window manager, save a PNG of the outcome box with its "
                        "frame to PATH")
    parser.add_argument("--scenario", choices=list(SCENARIOS),
                        help="; ".join("%s: %s" % (s.name, s.summary) for s in SCENARIOS.values())
                        + " (default: the first of these the desktop can run)")
    parser.add_argument("--failure-dir", default="e2e-failures",
                        help="where the screenshot of a failing step goes (default: %(default)s)")
    args = parser.parse_args()

    desktop_class = DESKTOPS[args.desktop]
    scenario = SCENARIOS[args.scenario] if args.scenario else default_scenario(desktop_class)
    lacking = scenario.needs - desktop_class.capabilities
    if lacking:  # skips the test (CTest's SKIP_RETURN_CODE 77)
        print("SKIP: %s: the %s scenario needs %s, which this desktop has not"
              % (desktop_class.name, scenario.name, ", ".join(sorted(lacking))))
        return 77

    binary = args.binary or default_binary()
    # A desktop that installs the program takes the installer, which need not
    # be executable here.
    installs = INSTALLER in desktop_class.capabilities
    runnable = os.path.isfile if installs else lambda b: os.access(b, os.X_OK)
    if not binary or not runnable(binary):
        print("FAIL: no executable kolom-zet (given: %s)" % (args.binary or "none, none found"))
        return 1
    missing = desktop_class.missing_tools()
    if desktop.Image is None:
        missing.append("PIL (python3-pil)")
    if missing:  # skips the test (CTest's SKIP_RETURN_CODE 77)
        print("SKIP: %s: missing %s (scripts/install-deps installs them)"
              % (desktop_class.name, ", ".join(missing)))
        return 77

    if desktop_class.session_bus:
        desktop.in_own_session_bus(__file__, sys.argv[1:])
    d = desktop_class()
    d.step = "start-up"
    atexit.register(d.stop)

    # A caller's timeout (SIGTERM) or Ctrl-C still cleans up, through finally and atexit.
    def interrupted(signum, frame):
        print("FAIL in step %s: interrupted by signal %d" % (d.step, signum), flush=True)
        sys.exit(128 + signum)

    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, interrupted)

    started = time.monotonic()
    binary = os.path.abspath(binary)
    print("testing %s on %s" % (binary, d.name), flush=True)
    try:
        scenario.run(d, binary, args.screenshot, args.box_screenshot)
    except Unavailable as missing:
        print("SKIP: %s: %s" % (d.name, missing))
        return 77
    except Failure as failure:
        print("FAIL in step %s: %s" % (d.step, failure))
        shot = failure.shot
        if shot is None and d.screen_alive():
            try:
                shot = d.screenshot()
            except Exception:
                shot = None
        print("     screenshot: %s" % (save_failure_shot(args.failure_dir, d.name, d.step, shot)
                                       if shot else "none taken"))
        if d.app is not None:
            print("     kolom-zet output so far:\n%s" % d.app_output())
        return 1
    finally:
        d.stop()
    print("PASS: all steps on %s in %.1f s" % (d.name, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
