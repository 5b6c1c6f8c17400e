# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the package tests under Wine: checks that say what they found and count what
# failed (the test ends with [ "$failures" -eq 0 ]), and waiting for Wine, which works at its
# own pace. The Wine checks need $wine, the Wine program to run (and $work, a folder of the test).
failures=0
check() { # check <what> <command...>
    local what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
wait_for() { # wait_for <seconds> <command...>: ask until it is so
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 5))); do "$@" && return 0; sleep 0.2; done
    "$@"
}
absent() { [ ! -e "$1" ]; }
no_key() { ! "$wine" reg query "$1" >/dev/null 2>&1; }
# Runs a command line as Windows runs a registered one (a batch line, no Unix quoting), and
# returns its exit code.
run_registered() { # run_registered <command line>
    printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$work/registered.bat"
    "$wine" cmd /d /c "Z:${work//\//\\}\\registered.bat"
}
