# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Windows' desktop as Wine gives it: Xvfb with openbox, as the "openbox"
desktop, and the Windows program on Wine's own X11 driver (Qt's "windows"
platform), installed by its installer into a private Wine prefix.

Beside the verbs of every desktop this one has install(setup), which runs the
installer silently and returns the installed program, and uninstall(), which
runs the uninstaller silently and returns what is left of the installation
in the prefix: files and folders, the Start-menu entry, the uninstall key.
"""

import os
import re
import subprocess
import time

from desktop import FRAMES, INSTALLER, PROGRAM_PLACES, RESIZE, TITLES, read_log
from desktop_x11 import OpenboxX
from waiting import WAIT, Failure, wait_for

WINE = "/usr/lib/wine/wine64"  # Debian puts no wine64 on PATH
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kolom-Zet"
INSTALLED = r"C:\Program Files\Kolom-Zet\Kolom-Zet.exe"
UNINSTALLER = r"C:\Program Files\Kolom-Zet\Verwijderen.exe"

# The prefix's registry, set before the program first runs. Wine's "MS Shell
# Dlg" falls back to a serif font; Windows' own fonts come from Debian's
# Liberation fonts, which have their metrics.
REGISTRY = r"""Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS Shell Dlg"="Liberation Sans"
"MS Shell Dlg 2"="Liberation Sans"
"Courier New"="Liberation Mono"
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"""

# The running uninstaller is a copy of itself in the user's temporary folder
# (it cannot remove a program it runs from). It asks Windows to remove that
# copy at the next start, which wineboot -r is; the folder it made for it
# stays, empty.
UNINSTALLER_TEMP = (r"drive_c/users/[^/]+/Temp/~nsu[0-9A-Za-z]*\.tmp",
                    "the empty temporary folder NSIS's uninstaller ran from; its copy there "
                    "went at the restart")


class WineDesktop(OpenboxX):
    name = "wine"
    # The Windows program, from its installer; it centres its windows itself,
    # on Windows as here.
    capabilities = frozenset({INSTALLER, TITLES, RESIZE, PROGRAM_PLACES, FRAMES})
    TOOLS = OpenboxX.TOOLS + (WINE, "wineserver")
    uninstall_key = UNINSTALL_KEY
    # Lines on the program's stderr that Wine 8 causes, each no fault of the
    # program's: Wine's notes (fixme) of a Windows call it implements in part
    # or not at all, by call, and Qt's words on two such calls.
    KNOWN_WARNINGS = tuple(
        (r"[0-9a-f]{4}:fixme:%s .*" % call, reason) for call, reason in (
            (r"win:(R|Unr)egisterPowerSettingNotification", "Wine sends no power events (Qt "
             "asks for the display's)"),
            (r"system:QueryDisplayConfig", "Wine describes the displays to Qt only in part"),
            (r"d3d:wined3d_guess_card", "Wine's Direct3D, which Qt asks about the graphics card, "
             "knows no card of Mesa's software renderer"),
            (r"ntdll:NtQuerySystemInformation", "Wine lacks a class of system figures asked "
             "for at the start (SYSTEM_PERFORMANCE_INFORMATION)"),
            (r"system:EnableNonClientDpiScaling", "Wine does not scale window frames by DPI"),
            (r"dwmapi:DwmSetWindowAttribute", "Wine has no desktop window manager to take a "
             "window attribute that Qt sets"),
            (r"win:IsTouchWindow", "Wine knows no touch input"),
            (r"imm:(ImeSetActiveContext|ImmReleaseContext)", "Wine's input method is a stub"),
        )) + (
        (r"qt\.qpa\.windows: SetProcessDpiAwarenessContext\(DPI_AWARENESS_CONTEXT_PER_MONITOR_"
         r"AWARE_V2\) failed: .*",
         "Qt asks for the DPI awareness of Windows 10, which Wine 8 refuses; Qt takes the older "
         "one"),
        (r"EnableNonClientDpiScaling\(\) failed for HWND 0x[0-9a-f]+ \(120\) \(Call not "
         r"implemented\.\)",
         "Qt tells of Wine's missing EnableNonClientDpiScaling (error 120: not implemented)"),
    )

    def start(self):
        super().start()
        self.prefix = os.path.join(self.tmp, "prefix")
        home = os.path.join(self.tmp, "home")
        os.makedirs(home, exist_ok=True)
        self.wine_env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
            "LANG": os.environ.get("LANG", "C.UTF-8"), "DISPLAY": self.env["DISPLAY"],
            "WINEPREFIX": self.prefix, "WINEARCH": "win64",
            # No offer to fetch Wine's .NET and HTML engines into a new prefix.
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
            # Unix QT_ variables do not reach a Windows program; WINEQT_ ones
            # do, without the WINE. Qt's warnings then go to stderr.
            "WINEQT_FORCE_STDERR_LOGGING": "1",
        }
        started = time.monotonic()
        # One wineserver for the whole run, and the prefix made once: every
        # later start is then quick, and ends without waiting for it.
        self.servers.append(self.spawn(["wineserver", "-f", "-p"], self.wine_env,
                                       os.path.join(self.tmp, "wineserver.log")))
        self.wine(["wineboot", "-i"], timeout=120)
        reg = os.path.join(self.tmp, "fonts.reg")
        with open(reg, "w", encoding="utf-16") as f:  # regedit's own encoding
            f.write(REGISTRY.replace("\n", "\r\n"))
        self.wine(["regedit", "/S", self.windows_path(reg)])
        print("Wine prefix %s made in %.1f s" % (self.prefix, time.monotonic() - started))

    def windows_path(self, unix):
        return "Z:" + unix.replace("/", "\\")

    def wine(self, argv, timeout=60):
        """A Windows program to its end, its output kept; its exit code."""
        log = os.path.join(self.tmp, "wine-%s.log" % re.sub(r"\W+", "_", argv[0])[-40:])
        with open(log, "ab") as out:
            try:
                done = subprocess.run([WINE] + argv, env=self.wine_env, stdin=subprocess.DEVNULL,
                                      stdout=out, stderr=out, timeout=timeout)
            except subprocess.TimeoutExpired:
                raise Failure("wine %s did not end within %d s: %s"
                              % (" ".join(argv), timeout, read_log(log)))
        return done.returncode

    def drive_c(self):
        """Every file and folder of the prefix's drive C:, relative to the prefix."""
        found = set()
        for root, dirs, files in os.walk(os.path.join(self.prefix, "drive_c")):
            for name in dirs + files:
                found.add(os.path.relpath(os.path.join(root, name), self.prefix))
        return found

    def registry_has(self, key):
        done = subprocess.run([WINE, "reg", "query", key], env=self.wine_env,
                              capture_output=True, text=True, timeout=30)
        return done.returncode == 0, done.stdout.replace("\r", "")

    def install(self, setup):
        """The installer, silently (/S); returns the installed program's Windows path."""
        self.before_install = self.drive_c()
        started = time.monotonic()
        code = self.wine([self.windows_path(setup), "/S"], timeout=120)
        if code != 0:
            raise Failure("the installer ended with exit code %d" % code)
        program = os.path.join(self.prefix, "drive_c/Program Files/Kolom-Zet/Kolom-Zet.exe")
        if not os.path.isfile(program):
            raise Failure("the installer put no program at %s" % INSTALLED)
        found, values = self.registry_has(UNINSTALL_KEY)
        if not found:
            raise Failure("the installer wrote no %s" % UNINSTALL_KEY)
        self.installed = sorted(self.drive_c() - self.before_install)
        self.uninstall_values = values
        print("     installed in %.1f s: %d files and folders, the key %s"
              % (time.monotonic() - started, len(self.installed), UNINSTALL_KEY))
        return INSTALLED

    def start_app(self, program, changes=None):
        env = dict(self.wine_env)
        for name, value in (changes or {}).items():
            env["WINE" + name if name.startswith("QT_") else name] = value
        self.launch_app([WINE, program], env)

    def app_windows(self):
        # Wine names a program's X windows' class after its .exe; the process
        # that started is Wine's loader, not always the one that owns them.
        return set(self.search("--onlyvisible", "--classname", r"^kolom-zet\.exe$"))

    def focus(self, window):
        """A window Wine leaves unmanaged (override-redirect: a borderless
        popup such as the About dialog) gets no focus from openbox; Wine gives
        it the keys that reach its main window. Others as under openbox."""
        if self.window_info(window).get("Override Redirect State") == "yes":
            return
        super().focus(window)

    def uninstall(self):
        """The uninstaller, silently; then a restart of Windows (wineboot -r),
        when Windows removes what the uninstaller asked it to. Returns what is
        left of the installation: (paths in drive C: that were not there
        before it, as (path, reason or None)), the uninstall key's presence."""
        code = self.wine([UNINSTALLER, "/S"], timeout=60)
        if code != 0:
            raise Failure("the uninstaller ended with exit code %d" % code)
        # The uninstaller runs on from its copy after the first process ends,
        # and asks Windows to remove that copy at the restart only as it ends:
        # a restart before then leaves it (seen on a busy machine).
        def gone():
            return not ({p for p in self.drive_c() if p.startswith("drive_c/Program Files/Kolom-Zet")}
                        or self.registry_has(UNINSTALL_KEY)[0] or self.uninstaller_copy_runs())

        try:
            wait_for(gone, "the uninstaller's work", WAIT)
        except Failure:
            pass  # what is left is told below
        self.wine(["wineboot", "-r"], timeout=60)
        left = []
        for path in sorted(self.drive_c() - self.before_install):
            reason = UNINSTALLER_TEMP[1] if re.fullmatch(UNINSTALLER_TEMP[0], path) and \
                not os.listdir(os.path.join(self.prefix, path)) else None
            left.append((path, reason))
        return left, self.registry_has(UNINSTALL_KEY)[0]

    def uninstaller_copy_runs(self):
        """Whether a process of this prefix runs a program from the
        uninstaller's temporary folder."""
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/environ" % pid, "rb") as f:
                    environ = f.read().split(b"\0")
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    cmdline = f.read()
            except OSError:
                continue
            if ("WINEPREFIX=" + self.prefix).encode() in environ and b"~nsu" in cmdline:
                return True
        return False

    def stop(self):
        if getattr(self, "prefix", None) and os.path.isdir(self.prefix):
            subprocess.run(["wineserver", "-k"], env=self.wine_env, timeout=30,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        super().stop()
