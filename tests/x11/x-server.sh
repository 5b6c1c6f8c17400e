# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the scripts that show the program on a private X server: start_x_server starts
# Xvfb on a display that is provably its own (tests/common/x_server.py says why and how), exports
# DISPLAY, sets $xvfb to the process that holds it (ending that process ends the server: the
# caller's clean-up) and returns once the server takes connections, or fails.
x_server_helper="$(cd "$(dirname "${BASH_SOURCE[0]}")/../common" && pwd)/x_server.py"
start_x_server() {
    local said number
    said=$(mktemp -u)
    mkfifo "$said"
    python3 "$x_server_helper" serve >"$said" &
    # shellcheck disable=SC2034 # the caller's
    xvfb=$!
    # It says the number once the server answers.
    read -r -t 180 number <"$said" || true
    rm -f "$said"
    if [ -z "$number" ]; then
        echo "FAIL: the X server did not start" >&2
        return 1
    fi
    export DISPLAY=":$number"
}
