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

exec "$PERIODNI_WINE" "$@"
