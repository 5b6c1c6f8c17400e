# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the scripts that show the program on a private X server: start_x_server starts
# Xvfb on a free display, exports DISPLAY, sets $xvfb to the server's process (for the caller's
# clean-up) and returns once the server takes connections, or fails after a minute.
start_x_server() {
    local displayfd number
    exec {displayfd}<> <(:)
    # -noreset: otherwise the server resets whenever its last client leaves, and a client that
    # connects during the reset is refused (seen on a loaded machine between two probes).
    Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    # shellcheck disable=SC2034 # the caller's
    xvfb=$!
    read -r -t 60 -u "$displayfd" number || { echo "FAIL: the X server did not start" >&2; return 1; }
    exec {displayfd}>&-
    export DISPLAY=":$number"
    # Debian 13's Xvfb may name its display a moment before it takes connections.
    for _ in $(seq 600); do
        xprop -root -len 0 >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "FAIL: the X server on $DISPLAY takes no connections" >&2
    return 1
}
