#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The packaged Windows program under Wine, in a real X window under a window manager: its title,
# its 604 x 366 client area showing the background picture, a click on Fe filling the INFO
# panel, Ctrl+O opening one About window, and Ctrl+I ending it with status 0. Driven from
# outside with xdotool, the screen read back with ImageMagick's import. Both windows have a fixed
# single border as Windows sees it (their styles read by window_styles.exe inside Wine), and a
# window manager's maximize and resize requests, or a maximize from Windows' side, leave them at
# their size.
#
#   real_window_test.py <wine-run.sh> <periodni-sustav.exe> <background.bmp> <window_styles.exe>
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from polling import poll  # noqa: E402
from checks import check, failures, tool  # noqa: E402

wine_run, program, background_file, styles_helper = sys.argv[1:5]


def windows(title):
    ids = tool("xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(title) + "$")
    return [int(i) for i in ids.split()]


def wait_for(condition, seconds):
    # Wine starts slowly and paints a turn later.
    return poll(condition, seconds, interval=0.2)


def geometry(window):
    info = tool("xwininfo", "-id", str(window))
    field = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
    return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height"))


WS_MAXIMIZEBOX, WS_MINIMIZEBOX, WS_THICKFRAME = 0x00010000, 0x00020000, 0x00040000
WS_SYSMENU, WS_CAPTION = 0x00080000, 0x00C00000
VIEW = re.compile(r"style=0x([0-9a-f]+) exstyle=0x[0-9a-f]+ window=(-?\d+),(-?\d+)\+(\d+)x(\d+) "
                  r"client=(\d+)x(\d+) zoomed=(\d)")


def windows_view(title, *command):
    """The visible windows titled `title` as Windows has them: style, place, size, client size."""
    out = subprocess.run([wine_run, styles_helper, *command, title], capture_output=True,
                         text=True, timeout=120).stdout
    views = []
    for match in VIEW.finditer(out):
        style, x, y, w, h, cw, ch, zoomed = (int(v, 16) if i == 0 else int(v)
                                             for i, v in enumerate(match.groups()))
        views.append(dict(style=style, place=(x, y), size=(w, h), client=(cw, ch),
                          zoomed=zoomed))
    return views


def check_fixed_border(title, window):
    views = windows_view(title)
    if not check(len(views) == 1, f"Windows sees one window titled \"{title}\""):
        return
    view = views[0]
    style = view["style"]
    check(style & WS_CAPTION == WS_CAPTION and style & WS_SYSMENU,
          f"{title}: a title bar and the control menu (style {style:#010x})")
    check(not style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
          f"{title}: a fixed single border: no sizing frame, no minimize or maximize box, so "
          f"the control menu offers no Size, Minimize or Maximize (style {style:#010x})")

    # The window manager is asked to maximize the window and to make it larger; then to move it,
    # which it and Wine handle after those: once Windows sees the window moved, both are done.
    x_before = geometry(window)
    tool("wmctrl", "-i", "-r", str(window), "-b", "add,maximized_vert,maximized_horz")
    tool("xdotool", "windowsize", str(window), "900", "700")
    tool("xdotool", "windowmove", str(window), str(x_before[0] + 8), str(x_before[1] + 8))
    moved = wait_for(lambda: [v for v in windows_view(title) if v["place"] != view["place"]], 60)
    if check(len(moved) == 1, f"{title}: the window manager moved the window after the maximize "
                              f"and resize requests"):
        after = moved[0]
        check((after["size"], after["client"]) == (view["size"], view["client"]),
              f"{title}: a maximize and a resize by the window manager leave the window at "
              f"{view['size']}, client area {view['client']} (got {after['size']}, "
              f"{after['client']})")
        x_after = geometry(window)
        check(x_after[2:] == x_before[2:], f"{title}: the X window keeps its size "
                                           f"{x_before[2:]} (got {x_after[2:]})")
    # Asked from Windows' side, by another program: no style forbids it, the window goes back.
    windows_view(title, "maximize")
    restored = lambda: [v for v in windows_view(title)
                        if (v["size"], v["client"], v["zoomed"]) == (view["size"], view["client"], 0)]
    back = wait_for(restored, 30)
    check(len(back) == 1, f"{title}: after ShowWindow(SW_MAXIMIZE) the window is back at "
                          f"{view['size']}, not maximized (got {windows_view(title)})")


class Image:
    def __init__(self, ppm):
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.data = ppm[header.end():]

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return self.data[i:i + 3]


def screen():
    return Image(subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                                capture_output=True, check=True, timeout=60).stdout)


def twips(left, top, width, height):
    return (left // 15, top // 15, width // 15, height // 15)


def inside(rect, x, y):
    return rect[0] <= x < rect[0] + rect[2] and rect[1] <= y < rect[1] + rect[3]


def different(a, b, rect, origin):
    x0, y0 = origin[0] + rect[0], origin[1] + rect[1]
    return sum(a.pixel(x, y) != b.pixel(x, y)
               for y in range(y0, y0 + rect[3]) for x in range(x0, x0 + rect[2]))


# Where the controls stand in the client area, as the window is laid out; elsewhere the
# background picture shows.
RUNS = [(1, 240, 480), (1, 8400, 480), (2, 240, 960), (6, 6000, 960), (2, 240, 1440),
        (6, 6000, 1440), (18, 240, 1920), (18, 240, 2400), (3, 240, 2880), (15, 1680, 2880),
        (3, 240, 3360), (14, 1920, 4080), (14, 1920, 4560)]
COVERED = [twips(left + 480 * i, top, 495, 495) for count, left, top in RUNS for i in range(count)]
COVERED += [twips(6015, 1425, 495, 75), twips(6465, 1455, 75, 495), twips(6495, 1890, 495, 75),
            twips(6945, 1890, 75, 495), twips(6975, 2370, 495, 75), twips(7440, 2385, 75, 495),
            twips(7455, 2835, 495, 75), twips(7905, 2865, 75, 495)]
FRAME = twips(1560, 360, 4215, 1455)
COVERED.append(FRAME)
FE = twips(240 + 480 * 7, 1920, 495, 495)
PANEL_VALUES = [twips(2040, 240, 1095, 255), twips(2040, 480, 1095, 255),
                twips(2040, 720, 1095, 255), twips(2535, 1110, 255, 255)]

background = Image(subprocess.run(["convert", background_file, "-depth", "8", "ppm:-"],
                                  capture_output=True, check=True).stdout)
# Only the DLLs the package carries (wine-run.sh leaves out the build's own folders).
process = subprocess.Popen([wine_run, program], env=dict(os.environ, PERIODNI_PACKAGED="1"))
try:
    found = wait_for(lambda: windows("Periodni sustav elemenata"), 120)
    if not check(len(found) == 1, "one main window titled \"Periodni sustav elemenata\""):
        sys.exit(1)
    main = found[0]
    time.sleep(1)  # the first frame

    left, top, width, height = geometry(main)
    check(width == 604, f"the client area is 604 pixels wide (got {width})")
    check(height > 366, f"the menu bar stands above the client area (window height {height})")
    client = (left, top + height - 366)

    def background_mismatches():
        shot = screen()
        return sum(shot.pixel(client[0] + x, client[1] + y) != background.pixel(x, y)
                   for y in range(0, 366, 2) for x in range(0, 604, 2)
                   if not any(inside(r, x, y) for r in COVERED))

    mismatches = wait_for(lambda: background_mismatches() == 0, 20) or background_mismatches()
    check(mismatches is True, f"the 604 x 366 client area shows the background picture "
                              f"wherever no control stands ({mismatches} pixels differ)")

    before = screen()
    tool("xdotool", "mousemove", "--sync", str(client[0] + FE[0] + FE[2] // 2),
         str(client[1] + FE[1] + FE[3] // 2), "click", "1")
    frame = (client[0] + FRAME[0], client[1] + FRAME[1])

    def panel_filled():
        after = screen()
        return all(different(before, after, label, frame) > 0 for label in PANEL_VALUES)

    check(wait_for(panel_filled, 20), "a click on Fe fills the name, number, mass and "
                                      "configuration in the panel")

    check_fixed_border("Periodni sustav elemenata", main)

    def press(keys):
        tool("xdotool", "windowactivate", "--sync", str(main))
        tool("xdotool", "key", "--clearmodifiers", keys)

    press("ctrl+o")
    about = wait_for(lambda: windows("O Programu"), 60)
    if check(len(about) == 1, "Ctrl+O opens the About window"):
        check_fixed_border("O Programu", about[0])
    press("ctrl+o")
    time.sleep(2)
    check(len(windows("O Programu")) == 1, "Ctrl+O again keeps one About window")

    press("ctrl+i")
    try:
        status = process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        status = None
    check(status == 0, f"Ctrl+I ends the program with status 0 (got {status})")
finally:
    if process.poll() is None:
        process.kill()
        process.wait()

sys.exit(1 if failures else 0)
