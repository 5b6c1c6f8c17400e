#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program of the cross build under Wine: CTest's emulator for every test program
# (see cmake/mingw-w64-x86_64.cmake). The build folder's wine-env.sh, found above the working
# folder, names the build's own Wine prefix and where the Qt and MinGW libraries are.
set -euo pipefail

dir=$PWD
while [ ! -f "$dir/wine-env.sh" ]; do
    [ "$dir" = / ] && { echo "wine-run.sh: no wine-env.sh above $PWD" >&2; exit 2; }
    dir=$(dirname "$dir")
done
# shellcheck source=/dev/null
source "$dir/wine-env.sh"
# A packaged program must run on what it carries: no DLLs from the build's folders.
if [ -n "${PERIODNI_PACKAGED:-}" ]; then
    unset WINEPATH
fi

# Wine keeps the QT_* variables of the Linux side away from Windows programs; a Windows program
# sees WINEQT_X as QT_X. Pass ours on that way.
for name in $(compgen -e); do
    if [[ $name == QT_* ]]; then
        export "WINE$name=${!name}"
    fi
done

# A Windows program that fails ends with an exit code (an exception too: its code's low byte);
# Wine ends from a signal only when Wine itself dies (its loader, before the program's first
# line, writes nothing). That is said, with what the kernel logged of it where this user may read
# it, so that such a death is not taken for the test's failure.
started=${EPOCHREALTIME/./}
status=0
"$PERIODNI_WINE" "$@" || status=$?
if [ "$status" -gt 128 ] && [ "$status" -lt 160 ]; then
    signal=$((status - 128))
    elapsed=$(((${EPOCHREALTIME/./} - started) / 10000))
    printf 'wine-run.sh: Wine itself ended from signal %d (SIG%s) after %d.%02d s running %s;\n' \
        "$signal" "$(kill -l "$signal" 2>/dev/null || echo '?')" $((elapsed / 100)) \
        $((elapsed % 100)) "$1" >&2
    echo "wine-run.sh: Wine died or was killed; a Windows program's own failure ends with an exit code." >&2
    dmesg 2>/dev/null | grep -E 'wine|preloader' | tail -5 | sed 's/^/wine-run.sh: kernel: /' >&2 ||
        true
fi
exit "$status"
