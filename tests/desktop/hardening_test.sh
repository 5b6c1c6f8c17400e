#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening-check over the installed program: position-independent, stack protector,
# read-only relocations, immediate binding, and the processor's control-flow marks (x86's IBT,
# Arm's BTI) where the C library's own start-up files carry them: a program is marked only if
# every part it is linked from is, and Debian 12's and 13's start-up files are not. The program
# makes no call that _FORTIFY_SOURCE can guard (its only candidates are copies inside the
# standard library's and Qt's inline code, on buffers whose size the compiler cannot see), so
# fortification is checked on a probe built with the same flags, when one is given.
# usage: hardening_test.sh <C++ compiler> <installed program> [<fortify probe>]
set -euo pipefail
compiler=$1 program=$2 probe=${3:-}

options=(--nofortify)
marks=$(readelf -n "$("$compiler" -print-file-name=Scrt1.o)" 2>/dev/null || true)
if ! grep -q "IBT" <<<"$marks"; then
    echo "The C library's start-up files carry no x86 control-flow marks: not required"
    options+=(--nocfprotection)
fi
# Debian 13's hardening-check also looks for Arm's branch protection, on every processor.
usage=$(hardening-check --help 2>&1 || true)
if grep -q -- --nobranchprotection <<<"$usage" && ! grep -q "BTI" <<<"$marks"; then
    echo "The C library's start-up files carry no Arm branch-protection marks: not required"
    options+=(--nobranchprotection)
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
