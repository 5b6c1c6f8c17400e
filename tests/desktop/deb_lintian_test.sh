#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's lintian over the package deb_package_test.sh built, with every tag shown, pedantic
# ones too: an error or a warning fails; what is left (information and pedantic notes) is
# printed, each one explained in the package's own notes.
# usage: deb_lintian_test.sh <folder holding the .deb>
set -euo pipefail
package=$(ls "$1"/*.deb)
lintian --version
status=0
report=$(lintian --display-info --display-experimental --pedantic \
    --fail-on error,warning "$package" 2>&1) || status=$?
echo "$report"
if [ $status -ne 0 ] || grep -Eq '^[EW]: ' <<<"$report"; then
    echo "FAIL: lintian finds errors or warnings in $(basename "$package")"
    exit 1
fi
echo "PASS: no lintian error or warning in $(basename "$package")"
