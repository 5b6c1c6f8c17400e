#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Wine tests of a Windows build made here on a fresh Debian system of another suite,
# under that suite's own Wine (trixie: Wine 10), by hand; as root:
#
#   tests/wine/in-fresh-debian.sh SUITE <build folder> [ctest options]
#   e.g. tests/wine/in-fresh-debian.sh trixie build-windows \
#            -R '^(wine_real_window_test|wine_installer_test|wine_msi_test)$'
#
# The build folder, the MinGW run-time libraries its test programs load, this system's CMake
# modules, Qt's Croatian texts, the test fonts and the committed tree go into the fresh system at
# their paths here (the build's CTest files name them so). The installer tested is the one made
# here (build-windows.sh); Wine, the X server, the window manager and the tools the tests read
# with come from the suite, and so do wixl and NSIS, with which the MSI and signing tests make
# packages of their own.
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
    source_dir=$2 build=$3
    shift 3
    export DEBIAN_FRONTEND=noninteractive
    apt-get -qq update
    # Wine and a desktop; cmake for CTest (and, with wixl and msitools, for the MSI test's
    # packages); MinGW's strip, which the build's install step calls; ImageMagick for the
    # real-window test's screenshots; NSIS and osslsigncode (with openssl for its certificate)
    # for the signing test, which makes and signs packages of its own (and unpacks its ZIP, and
    # with 7-Zip its installer).
    apt-get -qq install -y --no-install-recommends wine wine64 wine64-preloader xvfb xauth \
        openbox x11-utils xdotool wmctrl python3 imagemagick cmake wixl msitools \
        binutils-mingw-w64-x86-64 nsis osslsigncode openssl unzip 7zip ca-certificates >/dev/null
    mkdir -p "$source_dir"
    tar -C /root/periodni-sustav -cf - . | tar -C "$source_dir" -xf -
    # This system's Wine, where the build found the other one.
    wine=$(command -v /usr/lib/wine/wine64 /usr/lib/wine/wine | head -1)
    sed -i -e "s|^PERIODNI_WINE=.*|PERIODNI_WINE='$wine'|" \
        -e "s|^PERIODNI_WINESERVER=.*|PERIODNI_WINESERVER='$(command -v wineserver)'|" \
        "$build/wine-env.sh"
    installer=$(find "$build" -maxdepth 1 -name 'periodni-sustav-*-win64.exe' | head -1)
    [ -n "$installer" ] || { echo "no installer in $build (scripts/build-windows.sh)" >&2; exit 2; }
    export PERIODNI_TEST_INSTALLER=$installer
    echo "Debian $(cat /etc/debian_version), $(dpkg-query -W -f='wine ${Version}' wine)"
    exec "$source_dir/tests/wine/run-tests.sh" "$build" "$@"
fi

[ $# -ge 2 ] || { echo "usage: $0 SUITE <build folder> [ctest options]" >&2; exit 2; }
suite=$1
build=$(realpath "$2")
shift 2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$build/wine-env.sh" ] || { echo "$build: no Windows build with its tests" >&2; exit 2; }
# The folders outside the build that it names: CMake's modules, which CTest reads with the
# build's test lists; Qt's Croatian texts, which its install step copies; the fonts of the
# offscreen widget tests (Debian 13 keeps Liberation 2 elsewhere); and in wine-env.sh's WINEPATH
# the MinGW run-time libraries.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
copies=(--copy "$(cached CMAKE_ROOT)" --copy "$(dirname "$(cached PERIODNI_QT_CROATIAN)")"
    --copy "$(cached PERIODNI_TEST_FONT_DIR)")
while IFS= read -r folder; do
    [ -d "$folder" ] && [[ $folder != "$build"/* ]] && copies+=(--copy "$folder")
done < <(sed -n "s/^export WINEPATH='\(.*\)'\$/\1/p" "$build/wine-env.sh" | tr ';' '\n' |
    sed -n -e 's|\\|/|g' -e 's|^Z:||p')
exec "$source_dir/scripts/in-fresh-debian.sh" "$suite" --copy "$build" "${copies[@]}" -- \
    tests/wine/in-fresh-debian.sh --inside "$source_dir" "$build" "$@"
