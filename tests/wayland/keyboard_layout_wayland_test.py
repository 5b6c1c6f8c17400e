#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The menus' shortcuts and access keys natively under Wayland, with keyboard layouts of other
scripts only (Serbian Cyrillic, Greek): Ctrl+O, Alt+P then O, and Alt pressed alone then P and O
each open the About window, and Ctrl+I ends the program.

The program runs in weston on a private X server, as in weston_test.py; weston takes its keymap
from that server's layout set-up (setxkbmap), and the keys are pressed by their place on the
keyboard (X key codes: I 31, O 32, P 33, Return 36), as a user presses them whatever the layout
writes.
Usage: keyboard_layout_wayland_test.py PROGRAM PICTURES_FOLDER
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import weston_test as weston  # noqa: E402

# setxkbmap's arguments, one layout set-up a row.
LAYOUTS = ["-layout rs", "-layout gr"]
# The keys that open the About window from the main window, as xdotool's "key" arguments, one
# press at a time with a pause between, as a user types; a key that opens a menu is held until
# the menu is there (see opens_about).
OPENING = [["ctrl+32"], ["alt+33", "32"], ["alt", "33", "32"]]

start_plain_x_server = weston.x_server.start


# The displays whose layout has been set, so that a Desktop that starts its X server otherwise
# is not taken for one with the layout (under a Latin layout every row would pass).
laid_out = []


def with_layout(layout):
    """weston's private X server, with the layout set-up before weston reads it."""
    def start(*arguments, **options):
        xvfb, display = start_plain_x_server(*arguments, **options)
        subprocess.run(["setxkbmap", "-display", display, *layout.split()], check=True)
        laid_out.append(display)
        return xvfb, display
    return start


def click_point(desktop, client, turn):
    """A point of the main window's picture to click at, another one each turn: xdotool waits
    long for a pointer move to where the pointer is already."""
    x, y = desktop.free_point(client)
    return (x + 2 * turn, y)


# The presses that open the Program menu.
OPENS_MENU = {"alt+33", "33"}


def popups(log):
    """How many popups the program has asked weston to grab the keyboard for."""
    with open(log, errors="replace") as requests:
        return len(re.findall(r"-> xdg_popup[@#]\d+\.grab\(", requests.read()))


def opens_about(desktop, client, keys, row, turn, log):
    weston.give_keys(desktop, click_point(desktop, client, turn), client, weston.MAIN_CLIENT[0])
    for press in keys:
        if press not in OPENS_MENU:
            desktop.key(press)
            continue
        # Held until the menu is there: weston grants a popup's grab only with the serial of
        # the latest key event, and a release sooner than the program asks for the menu (the
        # sanitizer build is slow to) would make weston refuse it and close the menu.
        before = popups(log)
        desktop.xdotool("keydown", press)
        weston.wait_for(lambda: popups(log) > before, 10)
        desktop.xdotool("keyup", press)
    about = weston.wait_for(desktop.about_window, 5)
    if not weston.check(about is not None, f"{row}: {' then '.join(keys)} opens the About window"):
        return
    # The new window has the keyboard; Return is its default button, Okay.
    desktop.xdotool("key", "36")
    weston.check(weston.wait_for(lambda: desktop.about_window() is None, 5),
                 f"{row}: Return closes the About window")


def check_layout(runtime, layout):
    weston.x_server.start = with_layout(layout)
    desktop = weston.Desktop(runtime)
    try:
        if not weston.check(desktop.display in laid_out, f"{layout}: weston's keyboard layout"):
            return
        log = os.path.join(runtime, "requests.log")
        desktop.start(requests_log=log)
        client = weston.wait_for(desktop.main_window, 20)
        if not weston.check(client is not None, f"{layout}: main window shown"):
            return
        weston.measure_frame(desktop, client)
        for turn, keys in enumerate(OPENING):
            opens_about(desktop, client, keys, layout, turn, log)
        weston.end_by_keys(desktop, click_point(desktop, client, len(OPENING)), client,
                           weston.MAIN_CLIENT[0], "ctrl+31")
        weston.check(weston.ended(desktop, 0), f"{layout}: Ctrl+I ends the program, status 0")
    finally:
        desktop.close()
        weston.x_server.start = start_plain_x_server


def main():
    runtime = tempfile.mkdtemp(prefix="periodni-wayland-keys-")
    os.chmod(runtime, 0o700)
    try:
        for layout in LAYOUTS:
            check_layout(runtime, layout)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    print(f"{len(weston.failures)} failed" if weston.failures else "all passed")
    return 1 if weston.failures else 0


if __name__ == "__main__":
    sys.exit(main())
