#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Memory per copy on a shared X server, as on a classroom's terminal server: ten copies of the
installed program run at once on one private X server (Xvfb), and so do ten copies of the floor,
the one-label Qt program of bench/startup.py (bench/startup_floor.cpp). For each copy, once its
window is shown and its memory has settled, it reads what the copy holds for itself
(Private_Clean + Private_Dirty of /proc/PID/smaps_rollup: what another copy cannot share) and
its proportional share of the rest (Pss). Run on demand:

    bench/copies_memory.py [--build build] [--copies 10] [--rounds 2] [--program BINARY]

--build names a configured and built build folder: the program is installed from it into a
temporary prefix, the floor is taken from its bench/ folder. The rounds alternate floor and
program; the medians over all copies are compared.
"""
import argparse
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from startup import (bench_environment, installed_program, medians, start_display,  # noqa: E402
                     stop_display)

PRIVATE_TARGET = 1.15
FIELDS = ("private_kib", "pss_kib")


def rollup(pid):
    """The fields of /proc/PID/smaps_rollup, in KiB."""
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            key, _, rest = line.partition(":")
            parts = rest.split()
            if len(parts) == 2 and parts[1] == "kB":
                values[key] = int(parts[0])
    return {"private_kib": values["Private_Clean"] + values["Private_Dirty"],
            "pss_kib": values["Pss"]}


def wait_shown(process, env, timeout=60):
    """Waits until the process has a visible window and its private memory has not changed for
    a second (the first frame painted, nothing more to load). Its Pss changes whenever another
    process on the machine maps or unmaps a library it shares."""
    deadline = time.monotonic() + timeout
    while subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                         env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL).returncode != 0:
        if process.poll() is not None:
            sys.exit(f"{process.args[0]} ended with status {process.returncode}")
        if time.monotonic() > deadline:
            sys.exit(f"{process.args[0]} showed no window in {timeout} s")
        time.sleep(0.05)
    last, steady_since = None, time.monotonic()
    while time.monotonic() - steady_since < 1.0:
        now = rollup(process.pid)["private_kib"]
        if now != last:
            last, steady_since = now, time.monotonic()
        if time.monotonic() > deadline:
            break
        time.sleep(0.1)


def run_copies(binary, copies, env):
    """Starts `copies` copies one after the other, each shown before the next starts; returns
    each copy's memory with all of them running."""
    processes = []
    try:
        for _ in range(copies):
            process = subprocess.Popen([str(binary)], env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            processes.append(process)
            wait_shown(process, env)
        samples = [rollup(process.pid) for process in processes]
    finally:
        for process in processes:
            process.terminate()
        for process in processes:
            process.wait()
    return samples


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", type=pathlib.Path)
    parser.add_argument("--copies", default=10, type=int)
    parser.add_argument("--rounds", default=2, type=int)
    parser.add_argument("--program", type=pathlib.Path,
                        help="measure this binary instead of installing the build's program")
    args = parser.parse_args()

    floor = args.build / "bench" / "startup_floor"
    if not floor.exists():
        sys.exit(f"{floor} is missing: build {args.build} first")
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (scripts/setup-debian.sh test installs it)")

    prefix = pathlib.Path(tempfile.mkdtemp(prefix="periodni-copies-"))
    display_processes = []
    samples = {"floor": [], "program": []}
    try:
        program = args.program or installed_program(args.build, prefix)
        display_processes, display = start_display(False)
        env = bench_environment(display)
        binaries = {"floor": floor, "program": program}
        for _ in range(args.rounds):
            for name, binary in binaries.items():
                samples[name] += run_copies(binary, args.copies, env)
    finally:
        stop_display(display_processes)
        shutil.rmtree(prefix, ignore_errors=True)

    median = medians(samples, FIELDS)
    print(f"{args.copies} copies at once, {args.rounds} rounds; medians per copy:")
    print(f"{'':10}{'private KiB':>14}{'Pss KiB':>14}")
    for name in median:
        print(f"{name:10}" + "".join(f"{median[name][field]:14.0f}" for field in FIELDS))
    print(f"{'ratio':10}" + "".join(
        f"{median['program'][field] / median['floor'][field]:14.3f}" for field in FIELDS))
    ratio = median["program"]["private_kib"] / median["floor"]["private_kib"]
    verdict = "within" if ratio <= PRIVATE_TARGET else "MISSES"
    print(f"private memory per copy: {ratio:.3f} x the floor, {verdict} the target of "
          f"{PRIVATE_TARGET:.2f} x")


if __name__ == "__main__":
    main()
