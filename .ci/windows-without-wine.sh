#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows packages built as a release is, with the tests off, in a folder of their own:
# building them must not need Wine. Wine's programs are shadowed on PATH by ones that note the
# call and fail, so any use of them, direct or through the toolchain's emulator, fails the build
# or is reported here.
set -euo pipefail
cd "$(dirname "$0")/.."
# On the Debian release whose Qt the packages carry (scripts/build-windows.sh), so that the
# shadowed programs below are the ones the build would find: elsewhere in a fresh system of it,
# with the Qt cache shared.
suite=${PERIODNI_WINDOWS_DEBIAN-trixie}
if [ -n "$suite" ] && [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" != "$suite" ]; then
    cache=${PERIODNI_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/periodni-sustav}
    mkdir -p "$cache"
    exec scripts/in-fresh-debian.sh "$suite" --share "$cache" -- \
        env PERIODNI_CACHE_DIR="$cache" bash .ci/windows-without-wine.sh
fi
build=build-windows-release
shadow=$(mktemp -d)
trap 'rm -rf "$shadow"' EXIT
for program in wine wine64 wineserver wineboot winepath; do
    cat >"$shadow/$program" <<STUB
#!/bin/sh
echo "$program \$*" >>"$shadow/used"
exit 1
STUB
    chmod +x "$shadow/$program"
done
rm -rf "$build"
PATH="$shadow:$PATH" scripts/build-windows.sh --build-dir "$build"
if [ -s "$shadow/used" ]; then
    echo "windows-without-wine: building ran Wine:" >&2
    cat "$shadow/used" >&2
    exit 1
fi
for kind in zip exe msi; do
    ls "$build"/periodni-sustav-*-win64.$kind >/dev/null
done
echo "windows-without-wine: the ZIP, the installer and the MSI, built without Wine"
