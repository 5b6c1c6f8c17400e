#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the cross build's tests under Wine through CTest, in a fresh Wine prefix inside the build
# folder, on one private X display with a window manager:
#
#   tests/wine/run-tests.sh <build folder> [ctest options]
#
# The prefix is made once and completely before any test starts, then one wineserver is kept for
# the whole run (wineserver -p); without it the first test's server would linger after it and
# hold CTest's output pipe until it times out. Wine's own error messages stay on (WINEDEBUG), so
# that the output of a test that fails shows why a program did not start.
set -euo pipefail
if [ -z "${PERIODNI_WINE_DISPLAY:-}" ]; then
    export PERIODNI_WINE_DISPLAY=1
    exec "$(dirname "$0")/../x11/with-desktop.sh" "$0" "$@"
fi
build=$(cd "$1" && pwd)
shift
export WINEDEBUG="${WINEDEBUG:--all,err+all}"
# shellcheck source=/dev/null
source "$build/wine-env.sh"

rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
trap '"$PERIODNI_WINESERVER" -k 2>/dev/null || true' EXIT
# wineboot returns before all it started is done (the services it launched, the prefix's registry
# written out); a program started meanwhile may find the prefix half made. wineserver -w waits
# until that first server has ended, everything in the prefix with it. Then the run's own server
# starts, and Wine's services with it, here: started by a test, they would hold its output pipe.
"$PERIODNI_WINE" wineboot -i >"$build/wineboot.log" 2>&1 || { cat "$build/wineboot.log"; exit 1; }
"$PERIODNI_WINESERVER" -w
"$PERIODNI_WINESERVER" -p
"$PERIODNI_WINE" wineboot >>"$build/wineboot.log" 2>&1 || { cat "$build/wineboot.log"; exit 1; }
echo "Wine $("$PERIODNI_WINE" --version) in $WINEPREFIX"
ctest --test-dir "$build" --output-on-failure "$@"
