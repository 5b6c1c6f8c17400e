#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The installed program natively under sway, a tiling Wayland compositor, headless.

A tiling compositor tiles every window that may be resized; a window whose smallest and
largest sizes are the same floats at its own size. Covered: the main window and the About
window both float, sway draws no title bar of its own around them (the windows draw theirs),
their client areas have the designed sizes on the screen, and each window announced its size
as both smallest and largest (the program's Wayland requests, WAYLAND_DEBUG). A full-screen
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

PROGRAM = shared.PROGRAM
check = shared.check
wait_for = shared.wait_for
NOBODY = shared.processes.NOBODY
# The windows' Wayland application id is the menu entry's name, so that a compositor finds the
# entry's icon and name for them.
APP_ID = "hr.periodnisustav.PeriodniSustav"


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


def give_back(sway, title, size, before):
    """sway resizes the window `title` to `size`; the window asks once for its own size `before`,
    as it first floated (the size is not read again here: a change of focus can make sway give a
    refused size once more). sway 1.7 takes the size back (keeping the middle of the larger
    size where it was, so the place may change); a later sway may give its size again, which the
    window then keeps: asked once, it lives with the answer."""
    asked = window_geometries(sway.wayland_log).count(tuple(str(v) for v in before))
    sway.swaymsg(f'[title="^{title}$"] resize set {size}')
    time.sleep(0.5)
    back = wait_for(lambda: floating_at_own_size(sway.windows().get(title)) and
                    size_of(sway.windows().get(title)) == before, 10)
    asked_back = window_geometries(sway.wayland_log).count(tuple(str(v) for v in before)) > asked
    check(back or asked_back, f"{title}: resize set {size}, its own size {before} asked back"
          f"{'' if back else ' (sway kept its own)'}: {describe(sway.windows().get(title))}")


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
        # A resize of the height alone: the window asks for its own size back; sway gives
        # the size again when the focus moves to the About window, and it is asked back again
        # (the sizes both windows announce are compared with their own below).
        give_back(sway, main_title, "height 700 px", own[main_title])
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
        # A resize of the height alone: the window asks for its own size back.
        give_back(sway, "O Programu", "height 500 px", own["O Programu"])
        time.sleep(0.5)  # where sway gives the main window's refused size again
        sizes = announced_sizes(sway.wayland_log)
        fixed = [s for s in sizes.values() if s.get("min") == s.get("max") and
                 s.get("max", (0, 0)) != (0, 0)]
        # Their own sizes, as they first floated: sway may keep a size it gave.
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
        give_back(sway, main_title, "width 900 px", own[main_title])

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
