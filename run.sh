#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a Debian 12 or 13 machine with what the program needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup-debian.sh run
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DPERIODNI_BUILD_BENCHMARKS=OFF
cmake --build build-run --target periodni-sustav
exec build-run/ui/periodni-sustav
