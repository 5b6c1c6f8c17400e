#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package's qt.conf under Wine: a copy of its bin folder with qt_conf_probe.exe beside the
# program finds Qt's plugins and Croatian texts where the package has them.
#
#   qt_conf_test.sh <wine-run.sh> <installed bin folder> <qt_conf_probe.exe> <work folder>
set -euo pipefail
wine_run=$1
bin=$2
probe=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
cp -r "$bin" "$work/bin"
cp "$probe" "$work/bin/"
status=0
output=$(cd "$work" && PERIODNI_PACKAGED=1 "$wine_run" "$work/bin/$(basename "$probe")" | tr -d '\r') ||
    status=$?
echo "$output"
windows_bin=$(cd "$work" && "$wine_run" winepath -w "$work/bin" 2>/dev/null | tr -d '\r' | tr '\\' /)
failures=0
expect() { # expect <line>
    if grep -qixF "$1" <<<"$output"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}
expect "plugins=$windows_bin"
expect "translations=$windows_bin/translations"
expect "qtbase_hr=loaded"
[ "$status" -eq 0 ] && [ "$failures" -eq 0 ]
