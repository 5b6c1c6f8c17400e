#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with CPack and checks what it holds and what it depends on: the Qt
# libraries as dpkg-shlibdeps found them, and the font and toolkit texts it loads by name.
# usage: deb_package_test.sh <build folder> <output folder>
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 || {
    cat "$out.log"
    exit 1
}
package=$(ls "$out"/*.deb)
depends=$(dpkg-deb -f "$package" Depends)
contents=$(dpkg-deb -c "$package" | awk '{print $6}')
echo "Depends: $depends"

status=0
names=$(sed -e 's/ ([^)]*)//g' -e 's/, /\n/g' <<<"$depends")
for name in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation2 \
    qt6-translations-l10n; do
    grep -qxF "$name" <<<"$names" || { echo "FAIL: no $name in Depends"; status=1; }
done
for file in ./usr/bin/periodni-sustav ./usr/share/applications/periodni-sustav.desktop \
    ./usr/share/icons/hicolor/{32x32,64x64,128x128,256x256}/apps/periodni-sustav.png; do
    grep -qxF "$file" <<<"$contents" || { echo "FAIL: $file not in the package"; status=1; }
done
grep -Eqx '\./usr/share/metainfo/[^/]+\.metainfo\.xml' <<<"$contents" ||
    { echo "FAIL: no metainfo in the package"; status=1; }
outside=$(grep -Ev '^\./(usr/?.*)?$' <<<"$contents" || true)
[ -z "$outside" ] || { echo "FAIL: files outside /usr: $outside"; status=1; }
[ $status -eq 0 ] && echo "PASS: $(basename "$package")"
exit $status
