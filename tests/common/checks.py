# SPDX-License-Identifier: GPL-3.0-or-later
"""The checks of the tests that drive a program from outside, one line a check: each is printed
as it is made and a failed one is kept in `failures`, which the test's exit status reports; and
the tools they read the desktop with (xdotool, xwininfo ...), run for what they print."""
import subprocess

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def tool(*args, timeout=60):
    """What the command `args` prints, without the blanks around it."""
    return subprocess.run(args, capture_output=True, text=True, timeout=timeout).stdout.strip()
