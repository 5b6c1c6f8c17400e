#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The installed program tiled by i3, a tiling X11 window manager, on a private X server.

i3 floats a window of fixed size; `floating disable` tiles it over the whole screen anyway. The
program keeps the size it is given, as a plain fixed-size window does. Covered: the main window
takes the tile; its client area stays at its place under the menu bar, with the background
picture; every pixel beyond it is painted in the window's grey; the About window opened over
the tile and closed again leaves no pixel of itself behind (the screen equals a fresh capture
of the tile taken before); the program idles meanwhile (CPU time from /proc over an interval).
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


def run(runtime):
    xvfb, display = shared.x_server.start()
    config = os.path.join(runtime, "i3.config")
    with open(config, "w") as out:
        # No bar: the whole screen is the tile.
        out.write("font pango:DejaVu Sans 8\nfocus_follows_mouse no\n")
    i3 = subprocess.Popen(["i3", "-c", config], env=dict(os.environ, DISPLAY=display,
                                                         HOME=runtime),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = None
    try:
        ready = wait_for(lambda: "_NET_ACTIVE_WINDOW" in tool(display, "xprop", "-root",
                                                               "_NET_SUPPORTED"), 30)
        if not check(ready, "i3 started"):
            return
        program = subprocess.Popen([PROGRAM], env=dict(os.environ, DISPLAY=display,
                                                       QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8",
                                                       XDG_RUNTIME_DIR=runtime),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        main = wait_for(lambda: find(display, MAIN), 20)
        if not check(main is not None, "main window shown"):
            return
        time.sleep(0.5)
        floating = geometry(display, main)
        tool(display, "i3-msg", f'[title="^{MAIN}$"] floating disable')
        tiled = wait_for(lambda: (lambda g: g if g[2] > floating[2] else None)(
            geometry(display, main)), 10)
        if not check(tiled is not None, f"tiled over the screen: {geometry(display, main)}"):
            return
        x, y, width, height = tiled
        # The pointer over the tile's empty corner, where it lights up no button.
        tool(display, "xdotool", "mousemove", "--sync", str(x + width - 10), str(y + height - 10))
        time.sleep(1)
        before = screen(display, runtime, "tiled.png")
        if os.environ.get("PERIODNI_TILING_SCREENSHOT"):
            shutil.copy(shared.LAST_SCREEN[0], os.environ["PERIODNI_TILING_SCREENSHOT"])
        # The client area at its place: the picture's left column, under the menu bar.
        client = before.find(shared.BACKGROUND, 0, 0, shared.MAIN_CLIENT[0])  # no control there
        check(client is not None and x <= client[0] < x + 8 and y < client[1] < y + 60,
              f"the client area stays at the window's top left: {client} in {tiled}")
        if client is None:
            return
        right = [(px, py) for py in range(y + 60, y + height, 7)
                 for px in range(client[0] + shared.MAIN_CLIENT[0], x + width, 7)]
        below = [(px, py) for py in range(client[1] + shared.MAIN_CLIENT[1], y + height, 7)
                 for px in range(x, x + width, 7)]
        unpainted = [p for p in right + below if before.pixel(*p) != GREY]
        check(right and below and not unpainted,
              f"every pixel beyond the client area in the window's grey "
              f"({len(unpainted)} of {len(right + below)} not: {unpainted[:3]})")
        # Another window over the tile and away again.
        tool(display, "xdotool", "windowactivate", "--sync", main)
        tool(display, "xdotool", "key", "--clearmodifiers", "ctrl+o")
        about = wait_for(lambda: find(display, "O Programu"), 10)
        if not check(about is not None, "Ctrl+O opens the About window over the tile"):
            return
        time.sleep(0.5)
        tool(display, "xdotool", "key", "--clearmodifiers", "space")  # Okay holds the focus
        check(wait_for(lambda: find(display, "O Programu") is None, 10), "Okay closes it")
        time.sleep(1)
        after = screen(display, runtime, "after.png")
        stale = sum(1 for py in range(y, y + height, 3) for px in range(x, x + width, 3)
                    if after.pixel(px, py) != before.pixel(px, py))
        check(stale == 0, f"no pixel of the About window left behind ({stale} differ)")
        start = shared.cpu_seconds(program.pid)
        time.sleep(3)
        used = shared.cpu_seconds(program.pid) - start
        check(used <= 0.15, f"idle in the tile: {used:.2f} s of processor time in 3 s")
        check(program.poll() is None, "the program runs on")
    finally:
        for process in (program, i3, xvfb):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()


def main():
    for name in ("i3", "i3-msg", "xdotool", "import"):
        if not shutil.which(name):
            print(f"{name} is missing (scripts/setup-debian.sh installs it)")
            return 1
    return shared.in_runtime("periodni-tiling-", run)


if __name__ == "__main__":
    sys.exit(main())
