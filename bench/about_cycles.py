#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Memory over a day of About windows, as a classroom copy that stays open sees them: the
installed program runs on a private X server (Xvfb) under a window manager (openbox); the About
window is opened with Ctrl+O and closed with Return on its "Okay" button, over and over. The
private memory of the copy (Private_Clean + Private_Dirty of /proc/PID/smaps_rollup) is read with
the first About window open and settled, and again with the last one open and after it has
closed. Run on demand:

    bench/about_cycles.py [--build build] [--cycles 300] [--program BINARY]

--build names a configured and built build folder: the program is installed from it into a
temporary prefix.
"""
import argparse
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from copies_memory import rollup  # noqa: E402
from startup import bench_environment, installed_program, start_display, stop_display  # noqa: E402

GROWTH_TARGET_KIB = 1024
MAIN_TITLE = "Periodni sustav elemenata"
ABOUT_TITLE = "O Programu"


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout


def visible(env, title):
    """The ids of the visible windows titled exactly `title`."""
    return xdotool(env, "search", "--onlyvisible", "--name", f"^{title}$").split()


def wait_until(what, condition, timeout=20):
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            sys.exit(f"{what} in {timeout} s")
        time.sleep(0.01)


def settled_private(pid):
    """The private memory once it has not changed for a second (the window painted)."""
    last, steady_since = None, time.monotonic()
    while time.monotonic() - steady_since < 1.0:
        now = rollup(pid)["private_kib"]
        if now != last:
            last, steady_since = now, time.monotonic()
        time.sleep(0.1)
    return last


def cycle(env, main, settle_pid=None):
    """Opens the About window from the main window and closes it with its "Okay" button; with
    `settle_pid`, returns that process's private memory while the window was open."""
    xdotool(env, "windowactivate", "--sync", main)
    xdotool(env, "key", "--clearmodifiers", "ctrl+o")
    about = wait_until("Ctrl+O opened no About window", lambda: visible(env, ABOUT_TITLE))[0]
    xdotool(env, "windowactivate", "--sync", about)
    opened = settled_private(settle_pid) if settle_pid else None
    xdotool(env, "key", "--clearmodifiers", "Return")  # on "Okay", which holds the focus
    wait_until("Return closed no About window", lambda: not visible(env, ABOUT_TITLE) or None)
    return opened


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", type=pathlib.Path)
    parser.add_argument("--cycles", default=300, type=int)
    parser.add_argument("--program", type=pathlib.Path,
                        help="measure this binary instead of installing the build's program")
    args = parser.parse_args()
    if args.cycles < 2:
        sys.exit("--cycles: at least 2, the first opening and the last")
    for tool in ("Xvfb", "openbox", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (scripts/setup-debian.sh test installs it)")

    prefix = pathlib.Path(tempfile.mkdtemp(prefix="periodni-about-"))
    processes = []
    process = None
    try:
        program = args.program or installed_program(args.build, prefix)
        processes, display = start_display(True)
        env = bench_environment(display)
        process = subprocess.Popen([str(program)], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        main_window = wait_until("the main window did not appear",
                                 lambda: visible(env, MAIN_TITLE))[0]
        before = settled_private(process.pid)
        first = cycle(env, main_window, process.pid)
        for _ in range(args.cycles - 2):
            cycle(env, main_window)
        last = cycle(env, main_window, process.pid)
        closed = settled_private(process.pid)
    finally:
        if process:
            process.terminate()
            process.wait()
        stop_display(processes)
        shutil.rmtree(prefix, ignore_errors=True)

    growth = last - first
    print(f"About window opened and closed {args.cycles} times; private KiB:")
    print(f"{'before the first':24}{before:10}")
    print(f"{'first open':24}{first:10}")
    print(f"{f'open, cycle {args.cycles}':24}{last:10}{growth:+10}")
    print(f"{f'closed, cycle {args.cycles}':24}{closed:10}{closed - first:+10}")
    verdict = "within" if growth <= GROWTH_TARGET_KIB else "MISSES"
    print(f"growth over {args.cycles} cycles: {growth:+d} KiB, {verdict} the target of "
          f"{GROWTH_TARGET_KIB} KiB")


if __name__ == "__main__":
    main()
