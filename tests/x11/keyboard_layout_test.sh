#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The menus' shortcuts and access keys under keyboard layouts of Latin letters and of other
# scripts (Cyrillic, Greek, Armenian, Georgian), alone and beside a Latin one: Ctrl+O, Alt+P then
# O, Alt held through P and O, and Alt pressed alone then P and O each open the About window, and
# Ctrl+I ends the program. The keys are pressed by their place on the keyboard (xkb
# key codes: I 31, O 32, P 33, Return 36), as a user presses them whatever the layout writes.
#
# Runs inside with-desktop.sh: keyboard_layout_test.sh <program>
set -euo pipefail
program=$1

# setxkbmap's arguments, one layout set-up a row; with two layouts the first is the active one.
layouts=(
    "-layout us"
    "-layout hr"
    "-layout rs"
    "-layout rs -variant yz"
    "-layout ru"
    "-layout gr"
    "-layout am"
    "-layout ge"
    "-layout rs,us"
    "-layout rs,hr"
)

fail() {
    echo "FAIL ($row): $*" >&2
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"

# Runs xdotool with the arguments $2... in the main window $1 and expects the About window;
# closes it again with its default button.
opens_about() {
    local main=$1 about
    shift
    xdotool windowactivate --sync "$main"
    xdotool "$@"
    about=$(window "O Programu") || fail "$* did not open the About window"
    xdotool windowactivate --sync "$about"
    xdotool key 36
    gone "O Programu" || fail "Return did not close the About window"
}

workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT

# One layout set-up, in a subshell of its own, so that a failing row ends only its own program.
check_row() {
    local pid main
    # shellcheck disable=SC2086 # the row is setxkbmap's arguments
    setxkbmap $row || fail "setxkbmap refused the layout"
    env XDG_RUNTIME_DIR="$workdir" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$program" &
    pid=$!
    trap 'kill $pid 2>/dev/null || true' EXIT
    main=$(window "Periodni sustav elemenata") || fail "the main window did not appear"

    opens_about "$main" key ctrl+32
    opens_about "$main" key alt+33 32
    # Alt held down through both letters.
    opens_about "$main" keydown alt key 33 32 keyup alt
    # Alt alone gives the menu bar the keyboard; the letters go to it without a modifier.
    opens_about "$main" key alt 33 32

    xdotool windowactivate --sync "$main"
    xdotool key --clearmodifiers ctrl+31
    for _ in $(seq 100); do
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    kill -0 $pid 2>/dev/null && fail "Ctrl+I did not end the program"
    wait $pid || fail "the program ended with status $?"
    echo "ok: $row"
}

status=0
for row in "${layouts[@]}"; do
    # Not as a condition, which would switch errexit off inside the row.
    set +e
    (check_row)
    row_status=$?
    set -e
    [ $row_status -eq 0 ] || status=1
done
exit $status
