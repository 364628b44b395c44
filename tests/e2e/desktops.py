# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The desktops the end-to-end scenarios run on: one list of drivers, each
behind the verbs of desktop.py and each declaring its capabilities there.

    xvfb            a private Xvfb alone                      desktop_x11.py
    openbox         Xvfb with the openbox window manager      desktop_x11.py
    sway            headless sway, the program on Wayland     desktop_sway.py
    mutter          GNOME's mutter, headless, in its default  desktop_mutter.py
                    ("physical") layout of a scaled monitor
    mutter-logical  mutter with scale-monitor-framebuffer     desktop_mutter.py
    kwin            Plasma's kwin_wayland, virtual output     desktop_kwin.py
    wine            Xvfb with openbox, the Windows program    desktop_wine.py
                    on Wine, from its installer

A new desktop is a new driver with those verbs, added here.
"""

from desktop_kwin import KWin
from desktop_mutter import Mutter, MutterLogical
from desktop_sway import Sway
from desktop_wine import WineDesktop
from desktop_x11 import BareX, OpenboxX

DESKTOPS = {d.name: d for d in (BareX, OpenboxX, Sway, Mutter, MutterLogical, KWin, WineDesktop)}
