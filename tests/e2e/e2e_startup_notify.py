#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program completes the start-up notification its launcher began.

The desktop entry says StartupNotify=true: a launcher that starts the program
gives it DESKTOP_STARTUP_ID and shows a busy pointer or a launch feedback
until the program says it has started. On X11 that is a "remove:" message
with the same ID, sent to the root window as _NET_STARTUP_INFO client
messages (the freedesktop.org startup notification protocol). This test
starts a private Xvfb (the bare X driver, desktop_x11.py), listens on its root
window with a minimal X protocol client of its own (the Python standard
library has none), starts the program with an ID and waits for that message.

Exit status 0 when the message comes, 1 when it does not within the time any
one expected change may take, 77 (skipped) when a tool is missing.
"""

import argparse
import os
import select
import socket
import struct
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from desktop_x11 import BareX  # noqa: E402
from waiting import WAIT, Failure  # noqa: E402

PROPERTY_CHANGE_MASK = 1 << 22
CLIENT_MESSAGE = 33


def pad4(n):
    return (4 - n % 4) % 4


class RootListener:
    """A connection to a local X server that receives the client messages
    sent to the root window with PropertyChangeMask, as the startup
    notification protocol sends them."""

    def __init__(self, display):
        number = display.lstrip(":").split(".")[0]
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect("/tmp/.X11-unix/X%s" % number)
        # Little-endian, protocol 11.0, no authorisation (a private Xvfb).
        self.sock.sendall(struct.pack("<cxHHHHxx", b"l", 11, 0, 0, 0))
        head = self.read(8)
        if head[0] != 1:
            raise Failure("the X server refused the connection: %r" % self.read(
                struct.unpack_from("<H", head, 6)[0] * 4))
        setup = self.read(struct.unpack_from("<H", head, 6)[0] * 4)
        vendor_len, = struct.unpack_from("<H", setup, 16)
        formats = setup[21]
        self.root, = struct.unpack_from("<I", setup, 32 + vendor_len + pad4(vendor_len) + 8 * formats)
        self.pending = b""
        # ChangeWindowAttributes(root, event-mask = PropertyChange).
        self.sock.sendall(struct.pack("<BxHIII", 2, 4, self.root, 1 << 11, PROPERTY_CHANGE_MASK))
        self.begin = self.intern("_NET_STARTUP_INFO_BEGIN")
        self.more = self.intern("_NET_STARTUP_INFO")

    def read(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise Failure("the X server closed the connection")
            data += chunk
        return data

    def intern(self, name):
        raw = name.encode()
        self.sock.sendall(struct.pack("<BBHHxx", 16, 0, 2 + (len(raw) + pad4(len(raw))) // 4, len(raw))
                          + raw + b"\0" * pad4(len(raw)))
        while True:
            packet = self.packet()
            if packet[0] == 1:  # the reply
                return struct.unpack_from("<I", packet, 8)[0]
            if packet[0] == 0:
                raise Failure("the X server answered InternAtom(%s) with error %d" % (name, packet[1]))
            self.pending += packet  # an event before the reply: kept for messages()

    def packet(self):
        packet = self.read(32)
        if packet[0] == 1:  # a reply may be longer
            packet += self.read(struct.unpack_from("<I", packet, 4)[0] * 4)
        return packet

    def messages(self, timeout):
        """The startup notification messages, each whole, as they come."""
        text = None
        deadline = time.monotonic() + timeout
        while True:
            if self.pending:
                packet, self.pending = self.pending[:32], self.pending[32:]
            else:
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([self.sock], [], [], left)[0]:
                    return
                packet = self.packet()
            if packet[0] & 0x7F != CLIENT_MESSAGE or packet[1] != 8:
                continue
            kind, = struct.unpack_from("<I", packet, 8)
            if kind == self.begin:
                text = b""
            elif kind != self.more or text is None:
                continue
            data = packet[12:32]
            text += data.split(b"\0")[0]
            if b"\0" in data:
                yield text.decode("utf-8", "replace")
                text = None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True, help="the program to test")
    args = parser.parse_args()
    missing = BareX.missing_tools()
    if missing:
        print("SKIP: missing %s (scripts/install-deps installs them)" % ", ".join(missing))
        return 77

    d = BareX()
    startup_id = "kz-e2e-%d_TIME0" % os.getpid()
    try:
        d.start()
        listener = RootListener(d.env["DISPLAY"])
        d.start_app(os.path.abspath(args.binary), {"DESKTOP_STARTUP_ID": startup_id})
        seen = []
        for message in listener.messages(WAIT):
            seen.append(message)
            # remove: ID="..." or ID=..., the value quoted or not.
            if message.startswith("remove:") and startup_id in message:
                print("PASS: the program sent %r" % message)
                return 0
        print("FAIL: no startup notification 'remove:' with ID=%s within %.0f s; messages seen: %s"
              % (startup_id, WAIT, seen or "none"))
        if d.app is not None:
            print("     kolom-zet output so far:\n%s" % d.app_output())
        return 1
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        d.stop()


if __name__ == "__main__":
    sys.exit(main())
