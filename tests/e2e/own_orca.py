#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs the system's Orca for one test, beside any other Orca of the same user.

    own_orca.py ORCA-ARGUMENTS...

Orca's launcher refuses to start while a process of this user named "orca"
runs, and names itself "orca", so that the user's own Orca started later
would refuse to start, and with --replace would end this one. This Orca
starts whatever else runs, and goes by another name. It also writes its
--debug-file a line at a time, where the launcher would open it
block-buffered, so that each utterance can be read as soon as it is said.
It runs the launcher's own code, so any Orca version's, with those three
things changed, and nothing else.
"""

import builtins
import sys

LAUNCHER = "/usr/bin/orca"
NAME = "kz-e2e-orca"


def line_buffered_open(file, mode="r", *args, **kwargs):
    if "b" not in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return builtins.open(file, mode, *args, **kwargs)


def main():
    with open(LAUNCHER) as f:
        code = compile(f.read(), LAUNCHER, "exec")
    launcher = {"__name__": "orca_launcher", "__file__": LAUNCHER}
    exec(code, launcher)
    missing = [name for name in ("main", "otherOrcas", "setProcessName") if name not in launcher]
    if missing:
        print("own_orca: %s has no %s; this Orca is not one it knows how to start"
              % (LAUNCHER, ", ".join(missing)), file=sys.stderr)
        return 1
    set_name = launcher["setProcessName"]
    launcher["setProcessName"] = lambda name: set_name(NAME)
    launcher["otherOrcas"] = lambda: []
    launcher["open"] = line_buffered_open  # the launcher opens nothing but its debug file
    sys.argv = [LAUNCHER] + sys.argv[1:]
    return launcher["main"]()


if __name__ == "__main__":
    sys.exit(main())
