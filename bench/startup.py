#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up of the installed program against a floor: a Qt Widgets program with one window
holding one label, built with the same compiler flags (bench/startup_floor.cpp).

For each run, bench/first_paint.cpp starts the program on a private X server (Xvfb) and reports
when its window was mapped and when it was first painted in full (X DAMAGE), and the program's
peak and current resident memory at that moment (VmHWM, VmRSS). The two programs alternate,
after one unmeasured warm-up run each. Run on demand:

    bench/startup.py [--build build] [--runs 15] [--wm] [--compare NAME=BINARY ...]

--build names a configured and built build folder: the program is installed from it into a
temporary prefix, the floor and the helper are taken from its bench/ folder. --wm puts a window
manager (openbox) on the display, as on a desktop; without it the X server maps the window at
once, which measures the program alone and varies less. --compare adds other builds of the
program (say, one per change being weighed) to the same runs, each beside the same floor.
"""
import argparse
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "common"))
import x_server  # noqa: E402  the private X server the tests use

TIME_TARGET = 1.20
MEMORY_TARGET = 1.10
FIELDS = ("mapped_ms", "painted_ms", "vmhwm_kb", "vmrss_kb")


def start_display(with_wm):
    """Starts Xvfb (and openbox) and returns the processes and the display name."""
    xvfb, display = x_server.start()
    processes = [xvfb]
    if with_wm:
        env = dict(os.environ, DISPLAY=display)
        processes.append(subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        for _ in range(100):
            probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                   capture_output=True, text=True)
            if "window id" in probe.stdout:
                break
            time.sleep(0.1)
    return processes, display


def stop_display(processes):
    """Ends what start_display started, the X server last."""
    for process in reversed(processes):
        process.terminate()
        process.wait()


def medians(samples, fields):
    """Per program, the median of each field over its runs."""
    return {name: {field: statistics.median(run[field] for run in runs) for field in fields}
            for name, runs in samples.items()}


def installed_program(build, prefix):
    """Installs the build into `prefix` and returns the program installed there."""
    subprocess.run(["cmake", "--install", str(build), "--prefix", str(prefix)],
                   check=True, stdout=subprocess.DEVNULL)
    return prefix / "bin" / "periodni-sustav"


def bench_environment(display):
    """The same environment for every program measured: the X platform, a UTF-8 locale, and a
    session bus that is not there, so that none waits on desktop services that one machine has
    and another has not (nor forks to start a bus: libdbus does when no address is set)."""
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("QT_", "DBUS_"))}
    env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8",
               DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/periodni-bench-bus")
    return env


def measure(helper, program, env):
    result = subprocess.run([str(helper), str(program)], env=env, capture_output=True, text=True,
                            timeout=60)
    if result.returncode != 0:
        sys.exit(f"{program}: {result.stderr.strip()}")
    values = dict(item.split("=") for item in result.stdout.split())
    return {field: float(values[field]) for field in FIELDS}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", type=pathlib.Path)
    parser.add_argument("--runs", default=15, type=int)
    parser.add_argument("--wm", action="store_true", help="run under a window manager")
    parser.add_argument("--program", type=pathlib.Path,
                        help="measure this binary instead of installing the build's program")
    parser.add_argument("--compare", action="append", default=[], metavar="NAME=BINARY",
                        help="also measure this binary, in the same runs (repeatable)")
    args = parser.parse_args()

    helper = args.build / "bench" / "first-paint"
    floor = args.build / "bench" / "startup_floor"
    for needed in (helper, floor):
        if not needed.exists():
            sys.exit(f"{needed} is missing: build {args.build} first")

    prefix = pathlib.Path(tempfile.mkdtemp(prefix="periodni-startup-"))
    processes = []
    try:
        program = args.program or installed_program(args.build, prefix)
        processes, display = start_display(args.wm)
        env = bench_environment(display)

        binaries = {"floor": floor, "program": program}
        for item in args.compare:
            name, _, path = item.partition("=")
            binaries[name] = pathlib.Path(path)
        samples = {name: [] for name in binaries}
        for binary in binaries.values():
            measure(helper, binary, env)
        for run in range(args.runs):
            order = list(binaries) if run % 2 == 0 else list(reversed(binaries))
            for name in order:
                samples[name].append(measure(helper, binaries[name], env))
    finally:
        stop_display(processes)
        shutil.rmtree(prefix, ignore_errors=True)

    median = medians(samples, FIELDS)
    print(f"{args.runs} runs each, {'with' if args.wm else 'without'} a window manager; medians:")
    print(f"{'':10}{'mapped ms':>12}{'painted ms':>12}{'VmHWM KiB':>12}{'VmRSS KiB':>12}")
    for name in samples:
        print(f"{name:10}" + "".join(f"{median[name][field]:12.1f}" for field in FIELDS))
    for name in list(samples)[1:]:
        label = "ratio" if name == "program" else f"{name[:9]}/"
        print(f"{label:10}" +
              "".join(f"{median[name][f] / median['floor'][f]:12.3f}" for f in FIELDS))
        # Each run's ratio to the floor measured beside it: steadier when the speed drifts.
        print(f"{'paired':10}" + "".join(
            f"{statistics.median(p[f] / q[f] for p, q in zip(samples[name], samples['floor'])):12.3f}"
            for f in FIELDS))

    # The verdict on the paired ratios, which the machine's drift blurs least.
    def paired(field):
        return statistics.median(p[field] / q[field]
                                 for p, q in zip(samples["program"], samples["floor"]))
    time_ratio = paired("painted_ms")
    memory_ratio = paired("vmhwm_kb")
    for what, ratio, target in (("first paint", time_ratio, TIME_TARGET),
                                ("peak memory", memory_ratio, MEMORY_TARGET)):
        verdict = "within" if ratio <= target else "MISSES"
        print(f"{what}: {ratio:.3f} x the floor, {verdict} the target of {target:.2f} x")


if __name__ == "__main__":
    main()
