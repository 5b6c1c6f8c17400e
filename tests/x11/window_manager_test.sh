#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A window manager that maximizes or resizes a window whatever its size hints say (fluxbox does,
# from its window menu or Alt+F10; pekwm resizes): both windows of the program give up the
# maximized state and return to their own size; a size given anyway is kept, as a plain
# fixed-size window keeps it, and ten such requests leave the window where it was. The requests
# are sent as a pager or a key binding would send them (EWMH through wmctrl, a configure request
# through xdotool).
#
# Runs inside with-desktop.sh with PERIODNI_WINDOW_MANAGER=fluxbox or pekwm:
# window_manager_test.sh <program>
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

place() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        END { print x "," y }'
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
    # The window manager's own maximize: given up, back at the window's own size.
    wmctrl -i -r "$id" -b add,maximized_vert,maximized_horz
    if seen=$(back_at "$id" "$own"); then
        echo "ok    $name window: maximize given up, back at $own"
    else
        echo "FAIL  $name window: maximize, still $seen instead of $own"
        failures=$((failures + 1))
    fi
    kill -0 $pid 2>/dev/null || fail "the program ended"
    # Resizes to a size of the window manager's choosing, ten times: the window stays put.
    before=$(place "$id")
    for _ in $(seq 10); do
        xdotool windowsize "$id" 900 700
        sleep 0.1
    done
    sleep 0.5
    after=$(place "$id")
    if [ "$after" = "$before" ]; then
        echo "ok    $name window: ten resize requests, still at $before ($(size "$id"))"
    else
        echo "FAIL  $name window: ten resize requests moved it from $before to $after"
        failures=$((failures + 1))
    fi
    kill -0 $pid 2>/dev/null || fail "the program ended"
done
[ $failures -eq 0 ] || fail "$failures checks failed"
echo "PASS: both windows under ${PERIODNI_WINDOW_MANAGER:-the window manager}"
