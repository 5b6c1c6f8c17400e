#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's ./run.sh on a fresh, bare Debian, as a new user would try it: runs it in a fresh
# minimal system of SUITE, waits for the main window to appear on a private X server of the
# host (Xvfb with openbox), then ends the program with Ctrl+I and expects exit status 0.
# With --then, COMMAND runs next in the same system once the program has ended, and must succeed.
#   .ci/fresh-run-window.sh SUITE [--then COMMAND] [SCREENSHOT.png]
# Needs Xvfb, openbox, xdotool and xprop on the host (the test packages).
set -euo pipefail
cd "$(dirname "$0")/.."
suite=$1
shift
then_command=
if [ "${1:-}" = --then ]; then
    then_command=$2
    shift 2
fi
screenshot=${1:-}
command=(./run.sh)
if [ -n "$then_command" ]; then
    # The program's status is said from inside; the host sees the window close.
    # shellcheck disable=SC2016 # expanded by the shell inside
    command=(sh -c './run.sh || { status=$?; echo "FAIL: ./run.sh ended with status $status"; exit 1; }
        echo "PASS: ./run.sh ended with status 0"; '"$then_command")
fi
title="Periodni sustav elemenata"
# A first run installs the compiler and Qt and builds the program; allow for a slow mirror.
appear_limit=${PERIODNI_RUN_LIMIT:-1800}

# shellcheck source=tests/x11/x-server.sh
source tests/x11/x-server.sh
xvfb=
run=
cleanup() {
    # Ending the fresh-system script lets it unmount and delete its copy.
    [ -n "$run" ] && kill -TERM "$run" 2>/dev/null && wait "$run" 2>/dev/null
    kill ${openbox:-} $xvfb 2>/dev/null || true
    wait 2>/dev/null || true
    rm -f "${openbox_log:-}"
}
trap cleanup EXIT
start_x_server
openbox_log=$(mktemp)
openbox --sm-disable >/dev/null 2>"$openbox_log" &
openbox=$!
# The window manager is ready once it lists what it supports on the root window (xdotool
# activates a window only when _NET_ACTIVE_WINDOW is listed). On a loaded machine that can take
# more than ten seconds: wait up to three minutes, and say what happened rather than go on
# without it.
ready=
for _ in $(seq 1800); do
    if xprop -root _NET_SUPPORTED 2>/dev/null | grep -q "_NET_ACTIVE_WINDOW"; then
        ready=1
        break
    fi
    kill -0 "$openbox" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$ready" ]; then
    if kill -0 "$openbox" 2>/dev/null; then
        echo "the window manager (openbox) did not start within 180 s" >&2
    else
        echo "the window manager (openbox) ended before it was ready:" >&2
    fi
    kill -0 "$xvfb" 2>/dev/null || echo "(the X server $DISPLAY has ended)" >&2
    cat "$openbox_log" >&2
    exit 1
fi

started=$SECONDS
scripts/in-fresh-debian.sh "$suite" --x11 -- "${command[@]}" &
run=$!

window=
for _ in $(seq "$appear_limit"); do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    if ! kill -0 "$run" 2>/dev/null; then
        status=0
        wait "$run" || status=$?
        run=
        echo "FAIL: ./run.sh ended with status $status before its window appeared"
        exit 1
    fi
    sleep 1
done
[ -n "$window" ] || { echo "FAIL: no window \"$title\" within $appear_limit s"; exit 1; }
echo "The window \"$title\" appeared $((SECONDS - started)) s after ./run.sh began" \
    "(X window $window)."
sleep 1
if [ -n "$screenshot" ] && command -v import >/dev/null; then
    import -display "$DISPLAY" -window root "$screenshot" 2>/dev/null || true
fi

xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers ctrl+i
if [ -n "$then_command" ]; then
    for _ in $(seq 300); do
        xprop -id "$window" >/dev/null 2>&1 || break
        sleep 0.1
    done
    if xprop -id "$window" >/dev/null 2>&1; then
        echo "FAIL: the window stayed open 30 s after Ctrl+I"
        exit 1
    fi
    echo "The window closed after Ctrl+I; now: $then_command"
    then_started=$SECONDS
    status=0
    wait "$run" || status=$?
    run=
    echo "\"$then_command\" took $((SECONDS - then_started)) s after the window closed."
    [ "$status" -eq 0 ] || { echo "FAIL: ./run.sh, then \"$then_command\", ended with status $status"; exit 1; }
    echo "PASS: Ctrl+I closed the window, then \"$then_command\" passed"
    exit 0
fi
for _ in $(seq 30); do
    kill -0 "$run" 2>/dev/null || break
    sleep 1
done
if kill -0 "$run" 2>/dev/null; then
    echo "FAIL: the program did not end within 30 s of Ctrl+I"
    exit 1
fi
status=0
wait "$run" || status=$?
run=
[ "$status" -eq 0 ] || { echo "FAIL: after Ctrl+I the program ended with status $status"; exit 1; }
echo "PASS: Ctrl+I ended the program with status 0"
