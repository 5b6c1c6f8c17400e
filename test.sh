#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a Debian 12 or 13 machine with what the suite needs, builds everything with warnings as
# errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup-debian.sh test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPERIODNI_WERROR=ON \
    -DBUILD_TESTING=ON -DPERIODNI_BUILD_BENCHMARKS=ON
cmake --build build
ctest --test-dir build --output-on-failure --no-tests=error -j "$(nproc)"
