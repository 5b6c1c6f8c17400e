#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The configuration benchmark's counters say what their names say: ns_per_call is the CPU time
of one call in nanoseconds, the benchmark's own time per iteration over its 103 calls. Nothing
here judges the speed."""
import json
import subprocess
import sys

CALLS_PER_ITERATION = 103

output = subprocess.run([sys.argv[1], "--benchmark_format=json"], check=True,
                        stdout=subprocess.PIPE, text=True).stdout
(run,) = [b for b in json.loads(output)["benchmarks"] if b["name"] == "BM_BuildConfiguration"]
to_ns = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[run["time_unit"]]
expected = run["cpu_time"] * to_ns / CALLS_PER_ITERATION
reported = run["ns_per_call"]
if abs(reported - expected) > 0.01 * expected:
    sys.exit(f"ns_per_call is {reported}, but one call takes {expected} ns")
if not 0 <= run["allocations_per_call"] < 1e6:
    sys.exit(f"allocations_per_call is {run['allocations_per_call']}")
print(f"ns_per_call {reported:.1f} = {expected:.1f} ns")
