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
--debug-file a line at a time, where older launchers open it block-buffered,
so that each utterance can be read as soon as it is said. It runs the
launcher's own code with those three things changed, and nothing else.

A private session bus, accessibility bus and home do not make the launcher's
check pass: every launcher looks for other Orcas in the process table
(pgrep -u UID -x orca), which they do not separate. So the check and the
naming are replaced by their names in the launcher, which differ between
Orca versions; a launcher of another shape is refused with the names it
lacks.
"""

import builtins
import sys

LAUNCHER = "/usr/bin/orca"
NAME = "kz-e2e-orca"
# The launcher's entry point, its look for other Orcas and its naming of the
# process: Orca 43 and 48, then Orca 51 and later.
SHAPES = [("main", "otherOrcas", "setProcessName"),
          ("main", "other_orcas", "set_process_name")]


def line_buffered_open(file, mode="r", *args, **kwargs):
    if "b" not in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return builtins.open(file, mode, *args, **kwargs)


def main():
    with open(LAUNCHER) as f:
        code = compile(f.read(), LAUNCHER, "exec")
    launcher = {"__name__": "orca_launcher", "__file__": LAUNCHER}
    exec(code, launcher)
    shape = next((s for s in SHAPES if all(name in launcher for name in s)), None)
    if shape is None:
        print("own_orca: %s has none of %s; this Orca is not one it knows how to start"
              % (LAUNCHER, " or ".join("(%s)" % ", ".join(s) for s in SHAPES)), file=sys.stderr)
        return 1
    entry, other_orcas, set_process_name = shape
    set_name = launcher[set_process_name]
    launcher[set_process_name] = lambda name: set_name(NAME)
    launcher[other_orcas] = lambda: []
    launcher["open"] = line_buffered_open  # the launcher opens nothing but its debug file
    sys.argv = [LAUNCHER] + sys.argv[1:]
    return launcher[entry]()


if __name__ == "__main__":
    sys.exit(main())
