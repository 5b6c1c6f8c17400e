#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The installed program natively under weston's kiosk shell, on a private X server.

The kiosk shell gives every window the whole output, full screen. The program asks once to
give that up, then keeps it and shows each window at its own size in the middle, the rest in
the window's background colour. Covered: the main window's client area centred on the output
(the frame around it at the size it has elsewhere), every other pixel of the output the main
window's grey; the About window the same in its green; after the About window closes, the main
window's screen equals a fresh capture of it taken before (no pixel of the About window left);
the program idles (CPU time from /proc over an interval) and asked each state away at most
once (its Wayland requests).
Usage: kiosk_test.py PROGRAM PICTURES_FOLDER
"""
import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # nothing written into the source tree
import weston_test as shared  # noqa: E402  the same arguments; its desktop, pictures and checks

check = shared.check
wait_for = shared.wait_for
GREY = (192, 192, 192)
OUTPUT = (1024, 768)


def frame_around(image, client, size, colour):
    """(left, top, right, bottom) widths of what stands around a client area on an output
    otherwise of `colour`: the border, the title bar (and a menu bar), up to the first pixel of
    the background colour."""
    x0, y0 = client
    middle = (y0 + size[1] // 2, x0 + size[0] - 4)

    def run(x, y, dx, dy):
        count = 0
        while 0 <= x < OUTPUT[0] and 0 <= y < OUTPUT[1] and image.pixel(x, y) != colour:
            x, y, count = x + dx, y + dy, count + 1
        return count

    return (run(x0 - 1, middle[0], -1, 0), run(middle[1], y0 - 1, 0, -1),
            run(x0 + size[0], middle[0], 1, 0), run(middle[1], y0 + size[1], 0, 1))


def painted_outside(image, client, size, frame, colour):
    """The output's pixels outside the window's own area (client area and `frame` around it)
    that are not `colour`, and how many were looked at."""
    left, top = client[0] - frame[0], client[1] - frame[1]
    right, bottom = client[0] + size[0] + frame[2], client[1] + size[1] + frame[3]
    looked, wrong = 0, []
    for y in range(0, OUTPUT[1], 6):
        for x in range(0, OUTPUT[0], 6):
            if left <= x < right and top <= y < bottom or x < 24 and y < 24:  # (the pointer)
                continue
            looked += 1
            if image.pixel(x, y) != colour:
                wrong.append((x, y))
    return looked, wrong


def centred(client, size, frame):
    """Whether the window (client area and frame) stands in the middle of the output."""
    width = size[0] + frame[0] + frame[2]
    height = size[1] + frame[1] + frame[3]
    left, top = client[0] - frame[0], client[1] - frame[1]
    return abs(left - (OUTPUT[0] - width) // 2) <= 1 and abs(top - (OUTPUT[1] - height) // 2) <= 1


def run(runtime):
    desktop = shared.Desktop(runtime, shell="kiosk-shell.so")
    log = os.path.join(runtime, "requests.log")
    try:
        desktop.start(requests_log=log)
        client = wait_for(desktop.main_window, 20)
        if not check(client is not None, "main window shown under the kiosk shell"):
            return
        desktop.align_pointer()  # in a corner, where it lights up no button
        time.sleep(1)
        client = desktop.main_window()
        shared.check_main_client(desktop, client)
        frame = frame_around(desktop.screen(), client, shared.MAIN_CLIENT, GREY)
        # The frame is there at all, no larger than a title bar and a menu bar.
        check(0 < frame[0] == frame[2] == frame[3] < 12 and frame[0] < frame[1] < 80,
              f"the main window's frame around its client area: {frame}")
        check(centred(client, shared.MAIN_CLIENT, frame),
              f"main window centred at its size: client area at {client}, frame {frame}")
        before = desktop.screen()
        if os.environ.get("PERIODNI_KIOSK_SCREENSHOT"):
            shutil.copy(shared.LAST_SCREEN[0], os.environ["PERIODNI_KIOSK_SCREENSHOT"])
        looked, wrong = painted_outside(before, client, shared.MAIN_CLIENT, frame, GREY)
        check(looked > 1000 and not wrong,
              f"the rest of the output in the main window's grey ({len(wrong)} of {looked} "
              f"not: {wrong[:3]})")
        desktop.key("ctrl+o")
        about = wait_for(desktop.about_window, 10)
        if not check(about is not None, "Ctrl+O opens the About window"):
            return
        shared.check_about_client(desktop, about)
        about_frame = frame_around(desktop.screen(), about, shared.ABOUT_CLIENT, shared.GREEN)
        check(about_frame[0] == frame[0] and about_frame[1] < frame[1],
              f"the About window's frame: {about_frame}, no menu bar")
        check(centred(about, shared.ABOUT_CLIENT, about_frame),
              f"About window centred at its size: client area at {about}")
        looked, wrong = painted_outside(desktop.screen(), about, shared.ABOUT_CLIENT,
                                        about_frame, shared.GREEN)
        check(looked > 1000 and not wrong,
              f"the rest of the output in the About window's green ({len(wrong)} of {looked} "
              f"not: {wrong[:3]})")
        desktop.key("space")  # "Okay" holds the focus
        check(wait_for(lambda: desktop.about_window() is None, 10), "Okay closes it")
        time.sleep(1)
        after = desktop.screen()
        stale = sum(1 for y in range(0, OUTPUT[1], 3) for x in range(0, OUTPUT[0], 3)
                    if after.pixel(x, y) != before.pixel(x, y))
        check(stale == 0, f"the main window as before, no pixel of the About window ({stale})")
        start = shared.cpu_seconds(desktop.program.pid)
        time.sleep(3)
        used = shared.cpu_seconds(desktop.program.pid) - start
        check(used <= 0.15, f"idle: {used:.2f} s of processor time in 3 s")
        with open(log, errors="replace") as lines:
            text = lines.read()
        for state in ("maximized", "fullscreen"):
            asked = len(re.findall(rf"-> xdg_toplevel[@#]\d+\.unset_{state}\(", text))
            check(asked <= 2, f"unset_{state} at most once for each window ({asked})")
        check(desktop.program.poll() is None, "the program runs on")
    finally:
        desktop.close()


def main():
    return shared.in_runtime("periodni-kiosk-", run)


if __name__ == "__main__":
    sys.exit(main())
