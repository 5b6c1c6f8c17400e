#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's lintian over the package deb_package_test.sh built, with every tag shown, pedantic
# ones too: an error or a warning fails; what is left (information and pedantic notes) is
# printed.
#
# One warning has a known cause: a newer lintian runs the AppStream validator over the
# package's metadata (appstream-metadata-validation-failed), and a newer validator warns that a
# program without a web site has no homepage. That warning passes only when no homepage was
# configured and metainfo_valid.sh, run over the package's own files, finds nothing else.
# usage: deb_lintian_test.sh <folder holding the .deb> <configured homepage, empty for none>
set -euo pipefail
here=$(dirname "$0")
package=$(ls "$1"/*.deb)
homepage=${2:-}
lintian --version
status=0
report=$(lintian --display-info --display-experimental --pedantic \
    --fail-on error,warning "$package" 2>&1) || status=$?
echo "$report"
findings=$(awk '$1 == "E:" || $1 == "W:" { print $3 }' <<<"$report" | sort -u)

if [ "$findings" = "appstream-metadata-validation-failed" ] && [ -z "$homepage" ]; then
    echo "--- the AppStream validator over the package's files:"
    tree=$(mktemp -d)
    trap 'rm -rf "$tree"' EXIT
    dpkg-deb -x "$package" "$tree"
    if "$here/metainfo_valid.sh" "$tree/usr" ""; then
        echo "(appstream-metadata-validation-failed: only the missing homepage, accepted)"
        findings=
        status=0
    fi
fi
if [ $status -ne 0 ] || [ -n "$findings" ]; then
    echo "FAIL: lintian finds errors or warnings in $(basename "$package")"
    exit 1
fi
echo "PASS: no lintian error or warning in $(basename "$package")"
