# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the real-window tests: the program's windows found by their exact titles on
# $DISPLAY, waiting for them rather than for a fixed time.

# Prints the id of the visible window titled exactly $1, waiting up to 20 s for one.
window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && echo "$id" && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to 20 s until no visible window is titled exactly $1.
gone() {
    for _ in $(seq 200); do
        [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)" ] && return 0
        sleep 0.1
    done
    return 1
}
