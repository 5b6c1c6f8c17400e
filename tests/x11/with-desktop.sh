#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private X server (Xvfb) with a real window manager (openbox, or the one
# PERIODNI_WINDOW_MANAGER names: fluxbox, pekwm), so that the program's windows are mapped, decorated
# and activated as on a user's desktop.
set -euo pipefail

# shellcheck source=tests/x11/x-server.sh
source "$(dirname "$0")/x-server.sh"

xvfb=
openbox=
openbox_log=$(mktemp)
wm_home=
cleanup() {
    kill $openbox $xvfb 2>/dev/null || true
    # fluxbox may outlive its server on SIGTERM.
    for _ in $(seq 20); do
        [ -n "$openbox" ] && kill -0 $openbox 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL $openbox 2>/dev/null || true
    wait 2>/dev/null || true
    rm -f "$openbox_log"
    [ -z "$wm_home" ] || rm -rf "$wm_home"
}
trap cleanup EXIT
start_x_server

# The window manager is ready once it lists what it supports on the root window (xdotool
# activates a window only when _NET_ACTIVE_WINDOW is listed). On a loaded machine that can take
# more than ten seconds: wait up to a minute, and say so rather than go on without it. Now and
# then, on Debian 13 under load, openbox ends at once ("Failed to open the display") although the
# server answers: then it is started again, up to three times.
ready=
starts=0
for _ in $(seq 600); do
    if [ -z "$openbox" ] || ! kill -0 "$openbox" 2>/dev/null; then
        [ $starts -lt 3 ] || break
        starts=$((starts + 1))
        if [ "${PERIODNI_WINDOW_MANAGER:-openbox}" = fluxbox ]; then
            # fluxbox writes its settings into a home of its own; no wallpaper (its setter
            # complains in a window of its own where it finds none).
            if [ -z "$wm_home" ]; then
                wm_home=$(mktemp -d)
                mkdir "$wm_home/.fluxbox"
                echo "background: none" >"$wm_home/.fluxbox/overlay"
            fi
            HOME=$wm_home fluxbox >>"$openbox_log" 2>&1 &
        elif [ "${PERIODNI_WINDOW_MANAGER:-openbox}" = pekwm ]; then
            pekwm >>"$openbox_log" 2>&1 &
        else
            openbox --sm-disable >>"$openbox_log" 2>&1 &
        fi
        openbox=$!
    fi
    if xprop -root _NET_SUPPORTED 2>/dev/null | grep -q "_NET_ACTIVE_WINDOW"; then
        ready=1
        break
    fi
    sleep 0.1
done
if [ -z "$ready" ]; then
    echo "the window manager (${PERIODNI_WINDOW_MANAGER:-openbox}) did not start on $DISPLAY ($starts tries):" >&2
    cat "$openbox_log" >&2
    exit 1
fi

"$@"
