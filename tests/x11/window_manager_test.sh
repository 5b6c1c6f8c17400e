#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A window manager that maximizes or resizes a window whatever its size hints say (fluxbox does,
# from its window menu or Alt+F10): both windows of the program return to their own size and
# give up the maximized state. The requests are sent as a pager or a key binding would send
# them (EWMH through wmctrl, a configure request through xdotool).
#
# Runs inside with-desktop.sh with PERIODNI_WINDOW_MANAGER=fluxbox: window_manager_test.sh <program>
set -euo pipefail
program=$1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"

size() {
    xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

maximized() {
    xprop -id "$1" _NET_WM_STATE | grep -q "_NET_WM_STATE_MAXIMIZED"
}

# Waits until the window has its own size again and is not maximized; says what it saw.
back_at() {
    local id=$1 own=$2 seen=
    for _ in $(seq 100); do
        seen=$(size "$id")
        if [ "$seen" = "$own" ] && ! maximized "$id"; then
            return 0
        fi
        sleep 0.1
    done
    echo "$seen$(maximized "$id" && echo ", maximized")"
    return 1
}

workdir=$(mktemp -d)
env XDG_RUNTIME_DIR="$workdir" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$workdir"' EXIT

main=$(window "Periodni sustav elemenata") || fail "the main window did not appear"
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers ctrl+o
about=$(window "O Programu") || fail "Ctrl+O did not open the About window"

failures=0
for name in main about; do
    id=${!name}
    own=$(size "$id")
    # The window manager's own maximize, then a resize to a size of its choosing.
    for request in "wmctrl -i -r $id -b add,maximized_vert,maximized_horz" \
        "xdotool windowsize $id 900 700"; do
        $request
        if seen=$(back_at "$id" "$own"); then
            echo "ok    $name window: '${request%% *}' request, back at $own"
        else
            echo "FAIL  $name window: '${request%% *}' request, still $seen instead of $own"
            failures=$((failures + 1))
        fi
        kill -0 $pid 2>/dev/null || fail "the program ended"
    done
done
[ $failures -eq 0 ] || fail "$failures windows kept the window manager's size"
echo "PASS: both windows keep their size under ${PERIODNI_WINDOW_MANAGER:-the window manager}"
