#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening-check over the installed program: position-independent, stack protector,
# read-only relocations, immediate binding, and control-flow protection where the C library's
# own start-up files carry it (a program can only be marked if every part it is linked from is;
# Debian 12's are not). The program makes no call that _FORTIFY_SOURCE can guard (its only
# candidates are copies inside the standard library's and Qt's inline code, on buffers whose
# size the compiler cannot see), so fortification is checked on a probe built with the same
# flags, when one is given.
# usage: hardening_test.sh <C++ compiler> <installed program> [<fortify probe>]
set -euo pipefail
compiler=$1 program=$2 probe=${3:-}

options=(--nofortify)
start_file=$("$compiler" -print-file-name=Scrt1.o)
if ! readelf -n "$start_file" 2>/dev/null | grep -Eq "IBT|BTI"; then
    echo "The C library's start-up files carry no control-flow marks: not required"
    options+=(--nocfprotection)
fi
status=0
hardening-check "${options[@]}" "$program" || status=1

if [ -n "$probe" ]; then
    report=$(hardening-check "$probe" || true)
    echo "$report" | grep "Fortify"
    grep -q "Fortify Source functions: yes" <<<"$report" || {
        echo "FAIL: the fortify probe was built without _FORTIFY_SOURCE"
        status=1
    }
fi
[ $status -eq 0 ] && echo "PASS: $program is hardened"
exit $status
