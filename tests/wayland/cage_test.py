#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The installed program natively under cage, a kiosk compositor, on a private X server.

A kiosk has no state to give but maximized: the program asks once to give it up, then keeps it
and idles. Covered: the compositor configures the main window maximized; the program asks at
most once for the state to go (its Wayland requests, WAYLAND_DEBUG); it then draws its surface
at exactly the size offered (cage's output); it uses next to no processor time over an
interval of seconds once it is shown (its CPU time from /proc, not a timed assertion); and the
output shows the window centred at its size, every other pixel in the window's grey.

cage runs on wlroots' X11 backend, so that the screen is read back from the X server as a user
sees it: a screen copy of cage 0.1.4 (grim) keeps returning the window's first frame.

cage does not run as root: run as root, the test runs cage as the unprivileged user nobody.
Usage: cage_test.py PROGRAM PICTURES_FOLDER
"""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # nothing written into the source tree
import weston_test as shared  # noqa: E402  the same arguments and checks
import kiosk_test as kiosk  # noqa: E402  a window centred at its size on a painted output

PROGRAM = shared.PROGRAM
check = shared.check
wait_for = shared.wait_for
NOBODY = shared.processes.NOBODY
# Processor time over the interval that counts as idle: a few scheduler ticks, against the whole
# interval that a loop of requests and refusals takes.
INTERVAL = 5.0
IDLE_SHARE = 0.05


def program_pid(parent):
    """The program, which cage starts as its child."""
    try:
        with open(f"/proc/{parent}/task/{parent}/children") as children:
            pids = children.read().split()
    except OSError:
        return None
    return int(pids[0]) if pids else None


def reachable_program(runtime):
    """The installed program where the user cage runs as can start it: run as root, a copy in
    the runtime folder (a build under /root, as in a fresh system, is out of nobody's reach)."""
    return PROGRAM if os.getuid() != 0 else shared.processes.reachable_copy(PROGRAM, runtime)


def screen(display, runtime):
    path = os.path.join(runtime, "screen.png")
    subprocess.run(["import", "-window", "root", path], env=dict(os.environ, DISPLAY=display),
                   check=True)
    shared.LAST_SCREEN[0] = path
    return shared.Image(path)


def check_centred(display, runtime):
    """The main window's client area in the middle of cage's output with its frame around it,
    every other pixel of the output in the window's grey."""
    image = screen(display, runtime)
    if os.environ.get("PERIODNI_CAGE_SCREENSHOT"):
        shutil.copy(shared.LAST_SCREEN[0], os.environ["PERIODNI_CAGE_SCREENSHOT"])
    client = image.find(shared.BACKGROUND, 0, 0, shared.MAIN_CLIENT[0])  # no control there
    if not check(client is not None, "the main window's picture on cage's output"):
        return
    frame = kiosk.frame_around(image, client, shared.MAIN_CLIENT, kiosk.GREY)
    check(0 < frame[0] == frame[2] == frame[3] < 12 and frame[0] < frame[1] < 80,
          f"the main window's frame around its client area: {frame}")
    check(kiosk.centred(client, shared.MAIN_CLIENT, frame),
          f"main window centred at its size: client area at {client}, frame {frame}")
    looked, wrong = kiosk.painted_outside(image, client, shared.MAIN_CLIENT, frame, kiosk.GREY)
    check(looked > 1000 and not wrong,
          f"the rest of the output in the main window's grey ({len(wrong)} of {looked} "
          f"not: {wrong[:3]})")


def run(runtime):
    xvfb, display = shared.x_server.start()
    try:
        in_cage(runtime, display)
    finally:
        shared.x_server.stop(xvfb)


def in_cage(runtime, display):
    log = os.path.join(runtime, "wayland.log")
    launcher = os.path.join(runtime, "program.sh")
    with open(launcher, "w") as script:
        script.write(f"#!/bin/sh\nexec {reachable_program(runtime)} 2>{log}\n")
    os.chmod(launcher, 0o755)
    env = {"PATH": os.environ["PATH"], "XDG_RUNTIME_DIR": runtime, "HOME": runtime,
           "DISPLAY": display, "WLR_BACKENDS": "x11", "WLR_RENDERER": "pixman",
           "QT_QPA_PLATFORM": "wayland", "LC_ALL": "C.UTF-8", "WAYLAND_DEBUG": "client"}
    command = ["cage", "--", launcher]
    if os.getuid() == 0:
        os.chown(runtime, NOBODY, NOBODY)
        command = shared.processes.as_user(NOBODY, command)
    cage = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        def requests():
            with open(log, errors="replace") as lines:
                return lines.read() if os.path.exists(log) else ""

        def maximized_size():
            match = re.findall(r"xdg_toplevel[@#]\d+\.configure\((\d+), (\d+), array\[[1-9]",
                               requests() if os.path.exists(log) else "")
            return (int(match[-1][0]), int(match[-1][1])) if match else None

        size = wait_for(maximized_size, 20)
        if not check(size is not None, "cage configures the main window with a state"):
            return
        pid = program_pid(cage.pid)
        if not check(pid is not None and cage.poll() is None, "the program runs under cage"):
            return
        # The answer to the one request, and its frame.
        time.sleep(1)
        start = shared.cpu_seconds(pid)
        time.sleep(INTERVAL)
        used = shared.cpu_seconds(pid) - start
        check(used <= INTERVAL * IDLE_SHARE,
              f"idle under cage: {used:.2f} s of processor time in {INTERVAL:.0f} s")
        text = requests()
        given_back = len(re.findall(r"-> xdg_toplevel[@#]\d+\.unset_(maximized|fullscreen)\(",
                                    text))
        check(given_back <= 1, f"the state is asked away at most once ({given_back} times)")
        geometry = re.findall(r"-> xdg_surface[@#]\d+\.set_window_geometry\(0, 0, (\d+), (\d+)\)",
                              text)
        last = tuple(int(v) for v in geometry[-1]) if geometry else None
        check(last == size, f"the window takes the whole size cage gives {size}: {last}")
        check_centred(display, runtime)
    finally:
        shared.processes.stop(cage)


def main():
    for name in ("cage", "Xvfb", "import"):
        if not shutil.which(name):
            print(f"{name} is missing (scripts/setup-debian.sh installs it)")
            return 1
    return shared.in_runtime("periodni-cage-", run)


if __name__ == "__main__":
    sys.exit(main())
