#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Start-up time to the first painted frame and peak resident memory of
kolom-zet, against a plain Qt main window with a menu bar (minimal_window)
built beside it with the same Qt and flags.

Both run on a virtual X server of our own (Xvfb, black root, no window
manager). A run starts the clock right before the program is started; it
watches the root window for the program's top-level window to be mapped and
then reads pixels of that window until both the menu bar and the client area
show something other than the black root behind them: that is the first
painted frame. The program then gets a moment to settle, its peak resident
set (VmHWM) is read and it is ended. The programs take turns, and the table
shows the medians and the ratios to the minimal window, with the time to the
window's mapping and the CPU time the program used up to its first frame
(all its threads) beside them; the CPU time depends least on what else the
machine is doing.

Talks the X protocol over the server's Unix socket itself, so every poll costs
a fraction of a millisecond and no helper process competes with the program
for the CPU.

Usage: measure_startup.py BUILD_DIR [--runs N] [--settle SECONDS] [--compare OTHER_BUILD_DIR]

With --compare, the kolom-zet of another build (say, of the code before a
change) takes its turns in the same run and gets its own lines and ratios.
"""

import argparse
import os
import select
import signal
import socket
import statistics
import struct
import subprocess
import sys
import time

# Event masks and codes of the core protocol.
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
MAP_NOTIFY = 19
CW_EVENT_MASK = 1 << 11
Z_PIXMAP = 2


class XError(Exception):
    pass


class XConnection:
    """The few core requests the measurement needs, on one connection."""

    def __init__(self, display):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect("/tmp/.X11-unix/X%d" % display)
        self.buffer = b""
        self.events = []
        # Little-endian, protocol 11.0, no authorisation.
        self.sock.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
        head = self._read(8)
        if head[0] != 1:
            reason = self._read(struct.unpack_from("<H", head, 6)[0] * 4)[: head[1]]
            raise XError("connection refused: %s" % reason.decode(errors="replace"))
        body = self._read(struct.unpack_from("<H", head, 6)[0] * 4)
        vendor_len, _max_req, _screens, formats = struct.unpack_from("<HHBB", body, 16)
        screen = 32 + (vendor_len + 3) // 4 * 4 + 8 * formats
        self.root = struct.unpack_from("<I", body, screen)[0]
        self.sequence = 0

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise XError("X server closed the connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def _packet(self):
        """The next reply, error or event, whole."""
        head = self._read(32)
        if head[0] == 1:
            return head + self._read(struct.unpack_from("<I", head, 4)[0] * 4)
        return head

    def _request(self, opcode, data, byte=0):
        length = 1 + (len(data) + 3) // 4
        self.sock.sendall(struct.pack("<BBH", opcode, byte, length) + data.ljust((length - 1) * 4, b"\0"))
        self.sequence = (self.sequence + 1) & 0xFFFF
        return self.sequence

    def _reply(self, sequence):
        """The reply to `sequence`; None when the server answered with an
        error. Events that come first are kept."""
        while True:
            packet = self._packet()
            kind = packet[0] & 0x7F
            seq = struct.unpack_from("<H", packet, 2)[0]
            if kind == 1 and seq == sequence:
                return packet
            if kind == 0 and seq == sequence:
                return None
            if kind >= 2:
                self.events.append(packet)

    def select_substructure(self, window):
        self._request(2, struct.pack("<III", window, CW_EVENT_MASK, SUBSTRUCTURE_NOTIFY_MASK))
        # A round trip, so the selection is in force when this returns.
        self.geometry(window)

    def geometry(self, window):
        reply = self._reply(self._request(14, struct.pack("<I", window)))
        if reply is None:
            return None
        return struct.unpack_from("<HH", reply, 16)  # width, height

    def pixel(self, window, x, y):
        """The pixel value at (x, y) of the window, or None when it cannot be
        read (not viewable yet, or gone)."""
        seq = self._request(73, struct.pack("<IhhHHI", window, x, y, 1, 1, 0xFFFFFFFF), Z_PIXMAP)
        reply = self._reply(seq)
        if reply is None or len(reply) < 36:
            return None
        return struct.unpack_from("<I", reply, 32)[0] & 0xFFFFFF

    def wait_map(self, deadline):
        """The first top-level window mapped from now on, or None at the
        deadline."""
        while True:
            while self.events:
                event = self.events.pop(0)
                if event[0] & 0x7F == MAP_NOTIFY and event[12] == 0:  # not override-redirect
                    return struct.unpack_from("<I", event, 8)[0]
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            if not self.buffer:
                ready, _, _ = select.select([self.sock], [], [], left)
                if not ready:
                    return None
            self.events.append(self._packet())

    def close(self):
        self.sock.close()


def start_xvfb():
    """Our own Xvfb on a free display; returns (process, display)."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
         "-br", "-noreset"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    digits = b""
    with os.fdopen(read_fd, "rb") as pipe:
        while not digits.endswith(b"\n"):
            ready, _, _ = select.select([pipe], [], [], 10)
            chunk = os.read(pipe.fileno(), 16) if ready else b""
            if not chunk:
                xvfb.kill()
                raise SystemExit("measure_startup: Xvfb did not start")
            digits += chunk
    return xvfb, int(digits)


def cpu_ms(pid):
    """The CPU time the process's threads have run so far."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as stat:
                total += int(stat.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that has just ended
    return total / 1e6


def peak_rss_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


def one_run(x, display, program, settle, timeout=20.0):
    """(start-up ms, peak RSS kB, window mapped ms, CPU ms to the first frame)
    of one start of `program`."""
    env = dict(os.environ, DISPLAY=":%d" % display, QT_QPA_PLATFORM="xcb")
    env.pop("QT_SCALE_FACTOR", None)
    # Forget what the last run's windows reported: a round trip brings in
    # every event sent so far.
    x.geometry(x.root)
    x.events.clear()
    start = time.monotonic()
    proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = start + timeout
        window = x.wait_map(deadline)
        if window is None:
            raise SystemExit("measure_startup: %s mapped no window" % program)
        mapped = time.monotonic()
        size = x.geometry(window)
        if size is None:
            raise SystemExit("measure_startup: %s's window went away" % program)
        width, height = size
        # One pixel in the menu bar, one in the client area near its bottom-left
        # corner; the root behind an unpainted window is black.
        probes = [(width - 4, 4), (4, height - 4)]
        while True:
            values = [x.pixel(window, px, py) for px, py in probes]
            if all(v is not None and v != 0 for v in values):
                painted = time.monotonic()
                cpu = cpu_ms(proc.pid)
                break
            if time.monotonic() > deadline or proc.poll() is not None:
                raise SystemExit("measure_startup: %s painted nothing" % program)
            time.sleep(0.001)
        time.sleep(settle)
        if proc.poll() is not None:
            raise SystemExit("measure_startup: %s ended by itself" % program)
        rss = peak_rss_kb(proc.pid)
    finally:
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
    return (painted - start) * 1000.0, rss, (mapped - start) * 1000.0, cpu


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", help="the build folder (holds app/kolom-zet and bench/minimal_window)")
    parser.add_argument("--runs", type=int, default=21, help="measured runs of each program")
    parser.add_argument("--settle", type=float, default=0.5,
                        help="seconds the program runs after its first frame before its memory is read")
    parser.add_argument("--compare", metavar="OTHER_BUILD",
                        help="also measure the kolom-zet of this build folder, in the same run")
    args = parser.parse_args()

    programs = [("minimal_window", os.path.join(args.build, "bench", "minimal_window")),
                ("kolom-zet", os.path.join(args.build, "app", "kolom-zet"))]
    if args.compare:
        programs.append(("kolom-zet (other)", os.path.join(args.compare, "app", "kolom-zet")))
    for _, path in programs:
        if not os.access(path, os.X_OK):
            raise SystemExit("measure_startup: %s is not built" % path)

    xvfb, display = start_xvfb()
    try:
        x = XConnection(display)
        x.select_substructure(x.root)
        # One unmeasured start of each, so both find the libraries in the page cache.
        for _, path in programs:
            one_run(x, display, path, 0.0)
        results = {name: [] for name, _ in programs}
        for i in range(args.runs):
            # Each program takes each place in turn. With two, each starts
            # twice in a row equally often; with more, none does (a second
            # start right after the first finds more in the caches).
            shift = i % len(programs)
            order = programs[shift:] + programs[:shift]
            for name, path in order:
                results[name].append(one_run(x, display, path, args.settle))
        x.close()
    finally:
        xvfb.terminate()
        xvfb.wait()

    def med(name, k):
        return statistics.median(r[k] for r in results[name])

    base = "minimal_window"
    print("Start-up to the first painted frame and peak RSS, median of %d runs each "
          "(Xvfb :%d, no window manager)" % (args.runs, display))
    for name, _ in programs:
        print("  %-17s start-up ms: %s" % (name, " ".join("%.1f" % r[0] for r in results[name])))
        print("  %-17s peak RSS kB: %s" % (name, " ".join("%d" % r[1] for r in results[name])))
        print("  %-17s mapped ms:   %s" % (name, " ".join("%.1f" % r[2] for r in results[name])))
        print("  %-17s CPU ms:      %s" % (name, " ".join("%.1f" % r[3] for r in results[name])))
    for game, _ in programs[1:]:
        print()
        print("%-22s %16s %18s %8s  %s" % ("", base, game, "ratio", "goal"))
        rows = [("start-up ms (median)", 0, "%.1f", 1.08), ("peak RSS kB (median)", 1, "%d", 1.05),
                ("mapped ms (median)", 2, "%.1f", None), ("CPU ms (median)", 3, "%.1f", None)]
        for label, k, form, goal in rows:
            ratio = med(game, k) / med(base, k)
            verdict = "" if goal is None else "at most %.2f %s" % (goal, "within" if ratio <= goal else "OVER")
            print(("%-22s %16s %18s %8.4f  %s") % (label, form % med(base, k), form % med(game, k),
                                                   ratio, verdict))
    return 0


if __name__ == "__main__":
    sys.exit(main())
