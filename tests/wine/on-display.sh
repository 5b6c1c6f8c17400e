#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on the X display of the test run (run-tests.sh starts one with a window manager
# for all Wine tests, so that Wine's desktop process stays on one display), or on a private one.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi
exec "$(dirname "$0")/../x11/with-desktop.sh" "$@"
