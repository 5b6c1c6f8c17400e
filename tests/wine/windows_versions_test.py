#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The packaged program as Windows 10 and as Windows 11 show it, under Wine set to each version
# (winecfg /v): the main window's client area is 604 x 366 pixels in both and shows the same
# pixels in both, opaque buttons and all; the menu bar stands above it at the same height. With
# a folder given, the two screenshots are kept there (screenshot-windows-win10.png, -win11.png).
#
#   windows_versions_test.py <wine-run.sh> <periodni-sustav.exe> [<screenshot folder>]
import functools
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from polling import poll  # noqa: E402
import checks  # noqa: E402
from checks import check, failures  # noqa: E402
from wine_program import end_as_a_user  # noqa: E402

wine_run, program = sys.argv[1:3]
keep = sys.argv[3] if len(sys.argv) > 3 else None
TITLE = "Periodni sustav elemenata"
tool = functools.partial(checks.tool, timeout=120)


def set_version(version):
    subprocess.run([wine_run, "winecfg", "/v", version], capture_output=True, timeout=120)


def shown_as(version):
    """The main window's size and a picture of it, the program run under Wine set to `version`."""
    set_version(version)
    process = subprocess.Popen([wine_run, program], env=dict(os.environ, PERIODNI_PACKAGED="1"))
    ids = ""
    try:
        ids = poll(lambda: tool("xdotool", "search", "--onlyvisible", "--name",
                                "^" + TITLE + "$"), 120)
        if not check(bool(ids), f"{version}: the main window is shown"):
            return None
        window = ids.split()[0]
        time.sleep(3)  # the first frame, and the focus frame on hydrogen
        info = tool("xwininfo", "-id", window)
        width, height = (int(re.search(name + r":\s+(\d+)", info).group(1))
                         for name in ("Width", "Height"))
        picture = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"],
                                 capture_output=True, check=True, timeout=60).stdout
        if keep:
            subprocess.run(["convert", "ppm:-", os.path.join(keep, f"screenshot-windows-{version}.png")],
                           input=picture, check=True, timeout=60)
        return width, height, picture
    finally:
        end_as_a_user(process, ids, TITLE, f"{version}: Ctrl+I ends the program", timeout=120)


try:
    shots = {version: shown_as(version) for version in ("win10", "win11")}
finally:
    set_version("win10")  # Wine's own default, for the tests after this one
if all(shots.values()):
    for version, (width, height, _) in shots.items():
        check(width == 604, f"{version}: the client area is 604 pixels wide (got {width})")
        check(height > 366, f"{version}: the menu bar stands above the client area "
                            f"(window height {height})")
    (w10, h10, p10), (w11, h11, p11) = shots["win10"], shots["win11"]
    check((w10, h10) == (w11, h11), f"Windows 11 shows the window at Windows 10's size "
                                    f"({w10} x {h10}; got {w11} x {h11})")
    if (w10, h10) == (w11, h11):
        header = re.match(rb"P6\s+\d+\s+\d+\s+\d+\s", p10).end()
        row = 3 * w10
        # The client area: the bottom 366 rows.
        a, b = p10[header + row * (h10 - 366):], p11[header + row * (h11 - 366):]
        differing = sum(a[i:i + 3] != b[i:i + 3] for i in range(0, len(a), 3))
        check(differing == 0, f"Windows 11 shows the client area pixel for pixel as Windows 10 "
                              f"does ({differing} pixels differ)")
        whole = sum(p10[i:i + 3] != p11[i:i + 3] for i in range(header, len(p10), 3))
        check(whole == 0, f"... and the menu bar too ({whole} pixels of the window differ)")
sys.exit(1 if failures else 0)
