# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What every end-to-end scenario and desktop driver shares: how long one
expected change may take, the one way to wait for it, and the Failure a step
raises when it does not come."""

import time

POLL = 0.05  # seconds between two looks
WAIT = 10.0  # seconds any one expected change may take
# How long a hand waits between seeing a menu open and pressing its item: a
# Wayland popup takes the keyboard a moment after it is shown.
MENU_SETTLE = 0.4


class Failure(Exception):
    """A step did not show what it should; shot is the screen that showed it."""

    def __init__(self, message, shot=None):
        super().__init__(message)
        self.shot = shot


def wait_for(look, what, timeout=WAIT, each=None):
    """Polls look() until it gives a true value, which it returns.

    each(), when given, runs after every look that came back empty: a check
    that may raise a Failure of its own (the program ended, say). On a timeout
    the Failure says what: a text, or a function that gives the text then, so
    that it tells the state as it was when the wait gave up."""
    deadline = time.monotonic() + timeout
    while True:
        value = look()
        if value:
            return value
        if each is not None:
            each()
        if time.monotonic() > deadline:
            raise Failure(what() if callable(what) else what)
        time.sleep(POLL)
