#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The installed program natively under sway, a tiling Wayland compositor, headless.

A tiling compositor tiles every window that may be resized; a window whose smallest and
largest sizes are the same floats at its own size. Covered: the main window and the About
window both float, sway draws no title bar of its own around them (the windows draw theirs),
their client areas have the designed sizes on the screen, and each window announced its size
as both smallest and largest (the program's Wayland requests, WAYLAND_DEBUG). A resize by sway
(`resize set`) is kept: the client area stays where it was on the screen, the rest of the size
sway gave is in the window's colour, a change of focus changes nothing, and the program idles
(its processor time from /proc over an interval, and no size from sway in it). A full-screen
request from sway leaves the About window at its size; Ctrl+I ends the program with status 0.

sway does not run as root: run as root, the test runs sway as the unprivileged user nobody.
Keys come through sway's virtual keyboard (wtype), the screen through its screen copy (grim).
Usage: sway_test.py PROGRAM PICTURES_FOLDER
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # nothing written into the source tree
import weston_test as shared  # noqa: E402  the same arguments; its pictures and checks
import kiosk_test  # noqa: E402  its measure of the frame around a client area

PROGRAM = shared.PROGRAM
check = shared.check
wait_for = shared.wait_for
NOBODY = shared.processes.NOBODY
# The windows' Wayland application id is the menu entry's name, so that a compositor finds the
# entry's icon and name for them.
APP_ID = "hr.periodnisustav.PeriodniSustav"
GREY = kiosk_test.GREY
OUTPUT = kiosk_test.OUTPUT  # as the configuration below sets it
# Processor time over the interval that counts as idle: a few scheduler ticks, against the whole
# interval that an exchange of sizes with sway takes.
IDLE_INTERVAL = 3.0
IDLE_SECONDS = 0.15


class Sway:
    def __init__(self, runtime):
        self.runtime = runtime
        config = os.path.join(runtime, "config")
        with open(config, "w") as out:
            out.write("output HEADLESS-1 resolution 1024x768\n")
        os.chmod(config, 0o644)
        env = {"PATH": os.environ["PATH"], "XDG_RUNTIME_DIR": runtime,
               "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
               "WLR_RENDERER": "pixman", "HOME": runtime}
        command = ["sway", "-c", config]
        if os.getuid() == 0:
            os.chown(runtime, NOBODY, NOBODY)
            os.chown(config, NOBODY, NOBODY)
            command = shared.processes.as_user(NOBODY, command)
        self.log = open(os.path.join(runtime, "sway.log"), "w")
        self.sway = subprocess.Popen(command, env=env, stdout=self.log, stderr=self.log)
        self.ipc = wait_for(lambda: next((os.path.join(runtime, name)
                                          for name in os.listdir(runtime)
                                          if name.startswith("sway-ipc.")), None), 20)
        self.socket = wait_for(lambda: next((name for name in os.listdir(runtime)
                                             if re.fullmatch(r"wayland-\d+", name)), None), 20)
        self.program = None
        self.wayland_log = os.path.join(runtime, "wayland.log")

    def env(self, **extra):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket,
                   SWAYSOCK=self.ipc or "", **extra)
        env.pop("DISPLAY", None)
        return env

    def start(self, **extra):
        with open(self.wayland_log, "w") as log:
            self.program = subprocess.Popen(
                [PROGRAM], env=self.env(QT_QPA_PLATFORM="wayland", LC_ALL="C.UTF-8",
                                        WAYLAND_DEBUG="client", **extra),
                stdout=subprocess.DEVNULL, stderr=log)

    def swaymsg(self, *arguments):
        return subprocess.run(["swaymsg", *arguments], env=self.env(), capture_output=True,
                              text=True).stdout

    def windows(self):
        """The program's windows by title: their node type, rectangles and border."""
        found = {}

        def walk(node):
            if node.get("app_id") == APP_ID:
                found[node.get("name")] = node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        try:
            walk(json.loads(self.swaymsg("-t", "get_tree")))
        except json.JSONDecodeError:
            pass
        return found

    def key(self, *keys):
        # A short wait first: the program binds the virtual keyboard once sway announces it.
        subprocess.run(["wtype", "-s", "500", *keys], env=self.env(), check=True)

    def screen(self):
        path = os.path.join(self.runtime, "screen.png")
        subprocess.run(["grim", path], env=self.env(), check=True)
        shared.LAST_SCREEN[0] = path
        return shared.Image(path)

    main_window = shared.Desktop.main_window
    about_window = shared.Desktop.about_window

    def close(self):
        for process in (self.program, self.sway):
            shared.processes.stop(process)
        self.log.close()


def announced_sizes(log):
    """The last smallest and largest size each xdg_toplevel was given, by object. (libwayland
    names objects interface@id, from 1.23 on interface#id.)"""
    sizes = {}
    with open(log, errors="replace") as lines:
        for line in lines:
            match = re.search(r"-> xdg_toplevel[@#](\d+)\.set_(min|max)_size\((\d+), (\d+)\)", line)
            if match:
                sizes.setdefault(match[1], {})[match[2]] = (int(match[3]), int(match[4]))
    return sizes


def describe(window):
    return window and {key: window.get(key) for key in ("type", "border", "rect", "window_rect")}


def floating_at_own_size(window):
    """Floating, with no title bar or border of sway's around the program's own surface."""
    return window is not None and window["type"] == "floating_con" and \
        window["border"] == "csd" and \
        (window["rect"]["width"], window["rect"]["height"]) == \
        (window["window_rect"]["width"], window["window_rect"]["height"])


def size_of(window):
    return window and (window["rect"]["width"], window["rect"]["height"])


def configures(log):
    with open(log, errors="replace") as lines:
        return len(re.findall(r"xdg_toplevel[@#]\d+\.configure\(", lines.read()))


def idle(sway, what):
    """The program idles once sway has given its size: next to no processor time over an
    interval (from /proc, not a timed assertion), and no size from sway in it."""
    time.sleep(1)
    pid = sway.program.pid
    start, before = shared.cpu_seconds(pid), configures(sway.wayland_log)
    time.sleep(IDLE_INTERVAL)
    used = shared.cpu_seconds(pid) - start
    given = configures(sway.wayland_log) - before
    check(used <= IDLE_SECONDS and given == 0,
          f"{what}: idle, {used:.2f} s of processor time and {given} sizes from sway in "
          f"{IDLE_INTERVAL:.0f} s")


def painted_around(sway, title, client, size, colour):
    """The pixels of the size sway gave the window `title`, outside the window's own frame and
    outside the program's windows above it, that are not `colour`, and how many were looked at.
    (sway lists floating windows from the bottom up.)"""
    image = sway.screen()
    frame = kiosk_test.frame_around(image, client, size, colour)
    windows = list(sway.windows().items())
    place = next(i for i, (name, _) in enumerate(windows) if name == title)
    rect = windows[place][1]["rect"]
    others = [w["rect"] for _, w in windows[place + 1:]]
    left, top = client[0] - frame[0], client[1] - frame[1]
    right, bottom = client[0] + size[0] + frame[2], client[1] + size[1] + frame[3]
    looked, wrong = 0, []
    for y in range(max(rect["y"], 0), min(rect["y"] + rect["height"], OUTPUT[1]), 4):
        for x in range(max(rect["x"], 0), min(rect["x"] + rect["width"], OUTPUT[0]), 4):
            if left <= x < right and top <= y < bottom or \
                    any(o["x"] <= x < o["x"] + o["width"] and o["y"] <= y < o["y"] + o["height"]
                        for o in others):
                continue
            looked += 1
            if image.pixel(x, y) != colour:
                wrong.append((x, y))
    return looked, wrong


def keeps_its_place(sway, title, size, locate, check_client, client_size, colour):
    """sway resizes the floating window `title` to `size` (`resize set` ignores the largest
    size a window announces). The window keeps the size it is given, as a fixed-size window
    keeps a size forced on it: its frame and client area at their size in the middle, the rest
    in its colour. sway keeps the middle of a floating window it resizes, so the client area
    stays where it was on the screen; and the program idles. (A window that asks its own size
    back is moved by sway at each request, and from sway 1.10 on gets both sizes back in turn,
    without end.)"""
    before = locate()
    old = size_of(sway.windows().get(title))
    sway.swaymsg(f'[title="^{title}$"] resize set {size}')
    given = wait_for(lambda: floating_at_own_size(sway.windows().get(title)) and
                     size_of(sway.windows().get(title)) != old, 10)
    check(given, f"{title}: resize set {size}: the window takes the size sway gives: "
          f"{describe(sway.windows().get(title))}")
    idle(sway, f"{title}: resize set {size}")
    client = locate()
    if check(client is not None and client == before,
             f"{title}: resize set {size}: the client area where it was, {before}: {client}"):
        check_client(sway, client)
        looked, wrong = painted_around(sway, title, client, client_size, colour)
        check(looked > 100 and not wrong,
              f"{title}: the rest of the size sway gave in the window's colour ({len(wrong)} of "
              f"{looked} not: {wrong[:3]})")
    return client


def run(runtime):
    sway = Sway(runtime)
    try:
        if not check(sway.ipc is not None and sway.socket is not None, "sway started headless"):
            return
        sway.start()
        main = wait_for(lambda: sway.windows().get("Periodni sustav elemenata"), 20)
        if not check(main is not None, "main window shown natively on sway"):
            return
        # sway may map a window before it has read its size, and float it a moment later.
        floating = wait_for(lambda: floating_at_own_size(
            sway.windows().get("Periodni sustav elemenata")), 10)
        check(floating, "main window floats, without a title bar of sway's"
              + ("" if floating else f": {describe(sway.windows().get('Periodni sustav elemenata'))}"))
        main_title = "Periodni sustav elemenata"
        own = {main_title: size_of(sway.windows().get(main_title))}
        client = wait_for(sway.main_window, 10)
        if check(client is not None, "main window's picture on the screen"):
            shared.check_main_client(sway, client)
        # A resize of the height alone; sway gives the size again when the focus moves to the
        # About window, which changes nothing (the sizes both windows announce are compared with
        # their own below).
        main_client = keeps_its_place(sway, main_title, "height 700 px", sway.main_window,
                                      shared.check_main_client, shared.MAIN_CLIENT, GREY)
        sway.swaymsg('[title="^Periodni sustav elemenata$"] focus')
        sway.key("-M", "ctrl", "o", "-m", "ctrl")
        about = wait_for(lambda: sway.windows().get("O Programu"), 10)
        if not check(about is not None, "Ctrl+O opens the About window"):
            return
        floating = wait_for(lambda: floating_at_own_size(sway.windows().get("O Programu")), 10)
        check(floating, "About window floats, without a title bar of sway's"
              + ("" if floating else f": {describe(sway.windows().get('O Programu'))}"))
        own["O Programu"] = size_of(sway.windows().get("O Programu"))
        about_client = wait_for(sway.about_window, 10)
        if check(about_client is not None, "About window's picture on the screen"):
            shared.check_about_client(sway, about_client)
        idle(sway, "the focus moved to the About window")
        client = sway.main_window()
        check(main_client is not None and client == main_client,
              f"the focus moved: the main window's client area where it was, {main_client}: "
              f"{client}")
        # A resize of the height alone.
        keeps_its_place(sway, "O Programu", "height 500 px", sway.about_window,
                        shared.check_about_client, shared.ABOUT_CLIENT, shared.GREEN)
        sizes = announced_sizes(sway.wayland_log)
        fixed = [s for s in sizes.values() if s.get("min") == s.get("max") and
                 s.get("max", (0, 0)) != (0, 0)]
        # Their own sizes, as they first floated, not the sizes sway gave since.
        outer = sorted(own.values())
        check(sorted(s["max"] for s in fixed) == outer,
              f"both windows announce smallest = largest = their size {outer}: {sizes}")
        if os.environ.get("PERIODNI_SWAY_SCREENSHOT"):
            sway.screen()
            shutil.copy(shared.LAST_SCREEN[0], os.environ["PERIODNI_SWAY_SCREENSHOT"])

        # sway's full screen, which the window gives back at once.
        sway.swaymsg('[title="^O Programu$"] fullscreen enable')
        back = wait_for(lambda: floating_at_own_size(sway.windows().get("O Programu")) and
                        not sway.windows()["O Programu"].get("fullscreen_mode"), 10)
        with open(sway.wayland_log, errors="replace") as log:
            given_back = re.search(r"-> xdg_toplevel[@#]\d+\.unset_fullscreen\(\)", log.read())
        if check(back and given_back and sway.program.poll() is None,
                 "full screen from sway: the About window is back at its size, the program runs"):
            about_client = wait_for(sway.about_window, 10)
            if check(about_client is not None, "full screen: the About window's picture is back"):
                shared.check_about_client(sway, about_client)

        # And a resize of the width alone.
        sway.swaymsg('[title="^Periodni sustav elemenata$"] focus')
        keeps_its_place(sway, main_title, "width 900 px", sway.main_window,
                        shared.check_main_client, shared.MAIN_CLIENT, GREY)
        # A size the window does not fit in, smaller than its own both ways: asked back, the
        # window whole at its own size (sway keeps the corner, so its place changes).
        sway.swaymsg(f'[title="^{main_title}$"] resize set 500 300')
        asked = wait_for(lambda: window_geometries(sway.wayland_log)[-1] ==
                         tuple(str(v) for v in own[main_title]), 10)
        check(asked, f"resize set 500 300: the main window's own size {own[main_title]} asked "
              f"back: {window_geometries(sway.wayland_log)[-3:]}")
        idle(sway, "resize set 500 300")
        client = sway.main_window()
        if check(client is not None, "resize set 500 300: the main window's picture on the screen"):
            shared.check_main_client(sway, client)

        sway.key("-M", "ctrl", "i", "-m", "ctrl")
        try:
            status = sway.program.wait(20)
        except subprocess.TimeoutExpired:
            status = None
        check(status == 0, f"Ctrl+I with the About window open ends the program, status {status}")
    finally:
        sway.close()


def window_geometries(log):
    """The last window geometry each xdg_surface was given by the toolkit, in order."""
    with open(log, errors="replace") as lines:
        return re.findall(r"-> xdg_surface[@#]\d+\.set_window_geometry\(0, 0, (\d+), (\d+)\)",
                          lines.read())


def scaled(runtime):
    """At a scale factor of the toolkit's own, the fixed size is announced in surface pixels:
    smallest = largest = the geometry the toolkit itself gives the surface, and the window
    floats at that size."""
    for factor in ("1.5", "2"):
        sway = Sway(runtime)
        try:
            if not check(sway.ipc is not None and sway.socket is not None, "sway started"):
                return
            sway.start(QT_SCALE_FACTOR=factor)
            floating = wait_for(lambda: floating_at_own_size(
                sway.windows().get("Periodni sustav elemenata")), 20)
            main = sway.windows().get("Periodni sustav elemenata")
            rect = main and (main["rect"]["width"], main["rect"]["height"])
            sizes = [s for s in announced_sizes(sway.wayland_log).values()
                     if s.get("min") == s.get("max")]
            geometry = window_geometries(sway.wayland_log)
            own = tuple(int(v) for v in geometry[-1]) if geometry else None
            check(floating and sizes and sizes[0]["max"] == own == rect,
                  f"QT_SCALE_FACTOR={factor}: smallest = largest = the surface's geometry "
                  f"{own}, floating at {rect}: {sizes}")
        finally:
            sway.close()
            for name in os.listdir(runtime):
                path = os.path.join(runtime, name)
                if not os.path.isdir(path):
                    os.remove(path)


def main():
    for tool in ("sway", "swaymsg", "wtype", "grim"):
        if not shutil.which(tool):
            print(f"{tool} is missing (scripts/setup-debian.sh installs it)")
            return 1
    runtime = tempfile.mkdtemp(prefix="periodni-sway-")
    os.chmod(runtime, 0o700)
    try:
        run(runtime)
        scaled(runtime)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    print(f"{len(shared.failures)} failed" if shared.failures else "all passed")
    return 1 if shared.failures else 0


if __name__ == "__main__":
    sys.exit(main())
