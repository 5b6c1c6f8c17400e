#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program on a private X server without a window manager, as in a kiosk: its
# window takes the keyboard at start, so the keys work before anything is clicked. The pointer
# stays off the window, where the server would otherwise send the keys anyway.
#
# usage: activation_test.sh <installed periodni-sustav>
set -euo pipefail
program=$1

# shellcheck source=tests/x11/x-server.sh
source "$(dirname "$0")/x-server.sh"
xvfb=
pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT

# Wait up to a minute for what `probe` prints, then fail with `what`.
wait_for() {
    local what=$1 probe=$2 found
    for _ in $(seq 600); do
        if found=$(eval "$probe" 2>/dev/null) && [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
        sleep 0.1
    done
    echo "FAIL: $what not seen within 60 s" >&2
    exit 1
}

start_x_server
xdotool mousemove 0 0
QT_QPA_PLATFORM=xcb "$program" &
pid=$!
window=$(wait_for "the main window" \
    "xdotool search --onlyvisible --name '^Periodni sustav elemenata\$' | head -n 1")
wait_for "the keyboard focus on the main window" \
    "[ \"\$(xdotool getwindowfocus)\" = $window ] && echo yes" >/dev/null
xdotool key ctrl+o
wait_for "the About window opened by Ctrl+O" \
    "xdotool search --onlyvisible --name '^O Programu\$'" >/dev/null
echo "PASS: the main window has the keyboard at start, without a window manager"
