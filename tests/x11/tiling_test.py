#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The installed program tiled by tiling X11 window managers, each on a private X server.

A tiling window manager gives a window a tile over the whole screen, even one of fixed size: i3
floats it, and `floating disable` tiles it once it is shown; spectrwm tiles it as it appears,
and the About window in a tile beside it. The program keeps the size it is given, as a plain
fixed-size window does. Covered, for each: the main window takes the tile; its client area stays
at its place under the menu bar, with the background picture; every pixel beyond it is painted
in the window's grey; the About window opened over the tile or beside it shows its client area
and the rest of its own area in its green; closed again, it leaves no pixel of itself behind
(the screen equals a fresh capture of the tile taken before); the program idles meanwhile (CPU
time from /proc over an interval).
Usage: tiling_test.py PROGRAM PICTURES_FOLDER
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wayland"))
sys.dont_write_bytecode = True  # nothing written into the source tree
import weston_test as shared  # noqa: E402  the same arguments; its pictures and checks

PROGRAM = shared.PROGRAM
check = shared.check
wait_for = shared.wait_for
GREY = (192, 192, 192)
MAIN = "Periodni sustav elemenata"


def tool(display, *command, **options):
    return subprocess.run(list(command), env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True, **options).stdout


def geometry(display, window):
    info = tool(display, "xwininfo", "-id", window)
    value = {}
    for line in info.splitlines():
        line = line.strip()
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            if line.startswith(key + ":"):
                value[key] = int(line.split(":")[1])
    return (value.get("Absolute upper-left X"), value.get("Absolute upper-left Y"),
            value.get("Width"), value.get("Height"))


def find(display, title):
    found = tool(display, "xdotool", "search", "--onlyvisible", "--name", f"^{title}$").split()
    return found[0] if found else None


def screen(display, runtime, name):
    path = os.path.join(runtime, name)
    subprocess.run(["import", "-window", "root", path], env=dict(os.environ, DISPLAY=display),
                   check=True)
    shared.LAST_SCREEN[0] = path
    return shared.Image(path)


def start_i3(display, runtime):
    config = os.path.join(runtime, "i3.config")
    with open(config, "w") as out:
        # No bar: the whole screen is the tile.
        out.write("font pango:DejaVu Sans 8\nfocus_follows_mouse no\n")
    return subprocess.Popen(["i3", "-c", config], env=dict(os.environ, DISPLAY=display,
                                                           HOME=runtime),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def tile_in_i3(display):
    tool(display, "i3-msg", f'[title="^{MAIN}$"] floating disable')


def start_spectrwm(display, runtime):
    config = os.path.join(runtime, "spectrwm.conf")
    with open(config, "w") as out:
        out.write("bar_enabled = 0\n")  # no bar: the whole screen is the tile
    return subprocess.Popen(["spectrwm", "-c", config], env=dict(os.environ, DISPLAY=display,
                                                                 HOME=runtime),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# (the case, how its window manager starts, what tiles the main window once it is shown)
CASES = [
    ("i3, floating disable", start_i3, tile_in_i3),
    ("spectrwm, tiled as it appears", start_spectrwm, None),
]


def check_about(display, runtime, what):
    """The About window's client area, and the rest of its own area in its green."""
    about = find(display, "O Programu")
    place = geometry(display, about)
    image = screen(display, runtime, "about.png")
    picture = image.find(shared.MICROSCOPE, 100, 0, 133)
    if not check(picture is not None and None not in place,
                 f"{what}: the About window's picture in {place}"):
        return
    client = (picture[0] - 16, picture[1] - 16)
    width, height = shared.ABOUT_CLIENT
    x, y, w, h = place
    inside = lambda px, py: (client[0] <= px < client[0] + width and  # noqa: E731
                             client[1] <= py < client[1] + height)
    outside = [(px, py) for py in range(y, y + h, 5) for px in range(x, x + w, 5)
               if not inside(px, py)]
    wrong = [p for p in outside if image.pixel(*p) != shared.GREEN]
    check(x <= client[0] and client[0] + width <= x + w and y <= client[1] and
          client[1] + height <= y + h and not wrong,
          f"{what}: the About window's client area at {client} in {place}, the rest green "
          f"({len(wrong)} of {len(outside)} not: {wrong[:3]})")


def run_case(runtime, what, start_window_manager, tile):
    xvfb, display = shared.x_server.start()
    manager = start_window_manager(display, runtime)
    program = None
    try:
        ready = wait_for(lambda: "_NET_ACTIVE_WINDOW" in tool(display, "xprop", "-root",
                                                               "_NET_SUPPORTED"), 30)
        if not check(ready, f"{what}: the window manager started"):
            return
        program = subprocess.Popen([PROGRAM], env=dict(os.environ, DISPLAY=display,
                                                       QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8",
                                                       XDG_RUNTIME_DIR=runtime),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        main = wait_for(lambda: find(display, MAIN), 20)
        if not check(main is not None, f"{what}: main window shown"):
            return
        time.sleep(0.5)
        if tile:
            tile(display)
        tiled = wait_for(lambda: (lambda g: g if g[2] and g[2] > shared.MAIN_CLIENT[0] else None)(
            geometry(display, main)), 10)
        if not check(tiled is not None,
                     f"{what}: tiled over the screen: {geometry(display, main)}"):
            return
        x, y, width, height = tiled
        # The pointer over the tile's empty corner, where it lights up no button.
        tool(display, "xdotool", "mousemove", "--sync", str(x + width - 10), str(y + height - 10))
        time.sleep(1)
        before = screen(display, runtime, "tiled.png")
        if os.environ.get("PERIODNI_TILING_SCREENSHOT") and tile:
            shutil.copy(shared.LAST_SCREEN[0], os.environ["PERIODNI_TILING_SCREENSHOT"])
        # The client area at its place: the picture's left column, under the menu bar.
        client = before.find(shared.BACKGROUND, 0, 0, shared.MAIN_CLIENT[0])  # no control there
        check(client is not None and x <= client[0] < x + 8 and y < client[1] < y + 60,
              f"{what}: the client area stays at the window's top left: {client} in {tiled}")
        if client is None:
            return
        right = [(px, py) for py in range(y + 60, y + height, 7)
                 for px in range(client[0] + shared.MAIN_CLIENT[0], x + width, 7)]
        below = [(px, py) for py in range(client[1] + shared.MAIN_CLIENT[1], y + height, 7)
                 for px in range(x, x + width, 7)]
        unpainted = [p for p in right + below if before.pixel(*p) != GREY]
        check(right and below and not unpainted,
              f"{what}: every pixel beyond the client area in the window's grey "
              f"({len(unpainted)} of {len(right + below)} not: {unpainted[:3]})")
        # Another window over the tile, or beside it, and away again.
        tool(display, "xdotool", "windowactivate", "--sync", main)
        tool(display, "xdotool", "key", "--clearmodifiers", "ctrl+o")
        about = wait_for(lambda: find(display, "O Programu"), 10)
        if not check(about is not None, f"{what}: Ctrl+O opens the About window"):
            return
        time.sleep(1)
        check_about(display, runtime, what)
        tool(display, "xdotool", "windowactivate", "--sync", about)
        tool(display, "xdotool", "key", "--clearmodifiers", "space")  # Okay holds the focus
        check(wait_for(lambda: find(display, "O Programu") is None, 10), f"{what}: Okay closes it")
        time.sleep(1)
        after = screen(display, runtime, "after.png")
        stale = sum(1 for py in range(y, y + height, 3) for px in range(x, x + width, 3)
                    if after.pixel(px, py) != before.pixel(px, py))
        check(stale == 0, f"{what}: no pixel of the About window left behind ({stale} differ)")
        start = shared.cpu_seconds(program.pid)
        time.sleep(3)
        used = shared.cpu_seconds(program.pid) - start
        check(used <= 0.15, f"{what}: idle in the tile: {used:.2f} s of processor time in 3 s")
        check(program.poll() is None, f"{what}: the program runs on")
    finally:
        for process in (program, manager, xvfb):
            shared.processes.stop(process, 5)


def run(runtime):
    for case in CASES:
        run_case(runtime, *case)


def main():
    for name in ("i3", "i3-msg", "spectrwm", "xdotool", "import"):
        if not shutil.which(name):
            print(f"{name} is missing (scripts/setup-debian.sh installs it)")
            return 1
    return shared.in_runtime("periodni-tiling-", run)


if __name__ == "__main__":
    sys.exit(main())
