# SPDX-License-Identifier: GPL-3.0-or-later
"""The packaged program under Wine as the tests that drive it from outside end it: as a user
ends it, with Ctrl+I."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from checks import check, tool  # noqa: E402
from polling import poll  # noqa: E402


def end_as_a_user(process, ids, title, what="Ctrl+I ends the program", timeout=60):
    """Sends Ctrl+I to the main window (the first of `ids`, where it was shown), waits for
    `process` (killed where it does not end) and checks that no window `title` is left: under
    Wine the program may run on in a process of its own after the one started here has gone, and
    would hold the test's output open. `timeout` is each tool's."""
    if ids:
        tool("xdotool", "windowactivate", "--sync", ids.split()[0], timeout=timeout)
        tool("xdotool", "key", "--clearmodifiers", "ctrl+i", timeout=timeout)
    try:
        process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    check(poll(lambda: not tool("xdotool", "search", "--onlyvisible", "--name",
                                "^" + title + "$", timeout=timeout), 60), what)
