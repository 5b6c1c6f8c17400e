# SPDX-License-Identifier: GPL-3.0-or-later
"""Waiting on something that happens a turn later (a window mapped, a line said, a state set),
for the tests that drive real programs from outside: ask again until the answer comes or the
time is up. What a missing answer means is each test's own to say."""
import time


def poll(probe, seconds, interval=0.1):
    """The first true answer of `probe()` within `seconds`, otherwise its last answer."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)
