#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the cross build's tests under Wine through CTest, in a fresh Wine prefix inside the build
# folder, on one private X display with a window manager:
#
#   tests/wine/run-tests.sh <build folder> [ctest options]
#
# One wineserver is kept for the whole run (wineserver -p); without it the first test's server
# would linger after it and hold CTest's output pipe until it times out.
set -euo pipefail
if [ -z "${PERIODNI_WINE_DISPLAY:-}" ]; then
    export PERIODNI_WINE_DISPLAY=1
    exec "$(dirname "$0")/../x11/with-desktop.sh" "$0" "$@"
fi
build=$(cd "$1" && pwd)
shift
# shellcheck source=/dev/null
source "$build/wine-env.sh"

rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
"$PERIODNI_WINESERVER" -p
trap '"$PERIODNI_WINESERVER" -k 2>/dev/null || true' EXIT
"$PERIODNI_WINE" wineboot -i >/dev/null 2>&1
echo "Wine $("$PERIODNI_WINE" --version) in $WINEPREFIX"
ctest --test-dir "$build" --output-on-failure "$@"
