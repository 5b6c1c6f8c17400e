#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with the accessibility bus started on the session bus (inside dbus-run-session),
# as a desktop with a screen reader has it: Qt's bridge looks for the bus when the program
# starts, and would not start it itself.
set -euo pipefail
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null
exec "$@"
