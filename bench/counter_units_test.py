#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The configuration benchmark's counters say what their names say: time_per_call is the CPU time
of one call, the benchmark's own time per iteration over its 103 calls, held in seconds and shown
as a time with its unit. Nothing here judges the speed."""
import json
import re
import subprocess
import sys

CALLS_PER_ITERATION = 103
benchmark = sys.argv[1]

output = subprocess.run([benchmark, "--benchmark_format=json"], check=True,
                        stdout=subprocess.PIPE, text=True).stdout
(run,) = [b for b in json.loads(output)["benchmarks"] if b["name"] == "BM_BuildConfiguration"]
to_s = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
expected = run["cpu_time"] * to_s / CALLS_PER_ITERATION
reported = run["time_per_call"]
if abs(reported - expected) > 0.01 * expected:
    sys.exit(f"time_per_call is {reported} s, but one call takes {expected} s")
if not 0 <= run["allocations_per_call"] < 1e6:
    sys.exit(f"allocations_per_call is {run['allocations_per_call']}")

# The console shows the same time with a unit that fits it (a call takes well under a second).
console = subprocess.run([benchmark, "--benchmark_min_time=0.01"], check=True,
                         stdout=subprocess.PIPE, text=True).stdout
shown = re.search(r"time_per_call=([0-9.]+)([munp]?)s\b", console)
if not shown:
    sys.exit(f"no time_per_call with a unit of seconds in:\n{console}")
scale = {"": 1.0, "m": 1e-3, "u": 1e-6, "n": 1e-9, "p": 1e-12}[shown.group(2)]
seconds = float(shown.group(1)) * scale
if not expected / 3 < seconds < expected * 3:
    sys.exit(f"the console shows {shown.group(0)}, but one call takes {expected * 1e9:.1f} ns")
print(f"time_per_call {reported * 1e9:.1f} ns = {expected * 1e9:.1f} ns, shown as {shown.group(0)}")
