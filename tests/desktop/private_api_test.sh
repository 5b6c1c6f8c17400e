#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program uses Qt's public interface only: it imports no symbol of Qt's private
# one, whose version tag would tie it, and its Debian package, to the one Qt release it was
# built with.
# usage: private_api_test.sh <installed program>
set -euo pipefail
program=$1
symbols=$(objdump -T "$program")
grep -q 'Qt_6' <<<"$symbols" || { echo "FAIL: no Qt symbol found in $program"; exit 1; }
private=$(grep 'Qt_6_PRIVATE_API' <<<"$symbols" || true)
if [ -n "$private" ]; then
    echo "FAIL: $program imports Qt's private interface:"
    awk '{ print $NF }' <<<"$private" | c++filt
    exit 1
fi
echo "PASS: $program imports no private Qt symbol"
