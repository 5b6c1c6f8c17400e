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
# What the program loads by name.
for name in fonts-liberation2 qt6-translations-l10n; do
    grep -qxF "$name" <<<"$names" || { echo "FAIL: no $name in Depends"; status=1; }
done

# Every library the packaged program links must come from a package it depends on. The package
# names differ between releases (Debian 13's libqt6core6t64), so each is looked up: the library
# the dynamic loader finds on this system, and the package that installed that file.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
program=$unpacked/usr/bin/periodni-sustav
needed=$(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
# Qt's private interface would tie the package to one Qt release (qt6-base-abi). Not in the
# sanitizer build, whose type checks import the type information of Qt's internal classes.
if grep -q '^qt6-base-abi$' <<<"$names" && ! grep -q '^libubsan' <<<"$needed"; then
    echo "FAIL: the package depends on qt6-base-abi: the program imports private Qt symbols"
    status=1
fi
for library in libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6 libstdc++.so.6 libc.so.6; do
    grep -qxF "$library" <<<"$needed" ||
        { echo "FAIL: the program does not link $library"; status=1; }
done
resolved=$(ldd "$program")
for library in $needed; do
    path=$(awk -v lib="$library" '$1 == lib && $2 == "=>" { print $3 }' <<<"$resolved")
    [ -n "$path" ] || { echo "FAIL: $library not found on this system"; status=1; continue; }
    # dpkg knows a file by the path its package shipped; /lib is /usr/lib on a merged system.
    owner=
    for candidate in "$path" "${path#/usr}" "/usr$path"; do
        owner=$(dpkg-query -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1) || true
        [ -n "$owner" ] && break
    done
    if [ -z "$owner" ]; then
        echo "FAIL: no package owns $path ($library)"
        status=1
    elif ! grep -qxF "$owner" <<<"$names"; then
        echo "FAIL: $library comes from $owner, which is not in Depends"
        status=1
    else
        echo "$library: $owner"
    fi
done
for file in ./usr/bin/periodni-sustav ./usr/share/applications/hr.periodnisustav.PeriodniSustav.desktop \
    ./usr/share/icons/hicolor/{32x32,64x64,128x128,256x256}/apps/periodni-sustav.png \
    ./usr/share/doc/periodni-sustav/{copyright,changelog.gz} \
    ./usr/share/man/{,hr/}man1/periodni-sustav.1.gz; do
    grep -qxF "$file" <<<"$contents" || { echo "FAIL: $file not in the package"; status=1; }
done
grep -Eqx '\./usr/share/metainfo/[^/]+\.metainfo\.xml' <<<"$contents" ||
    { echo "FAIL: no metainfo in the package"; status=1; }
# One version throughout: the package's, the changelog's newest entry, the newest release in
# the software-centre entry and the manual pages' headers.
version=$(dpkg-deb -f "$package" Version)

changelog=$(zcat "$unpacked/usr/share/doc/periodni-sustav/changelog.gz" | sed -n '1s/^periodni-sustav (\([^)]*\)).*/\1/p')
[ "$changelog" = "$version" ] || { echo "FAIL: changelog at $changelog, package at $version"; status=1; }
release=$(grep -o '<release version="[^"]*"' "$unpacked"/usr/share/metainfo/*.metainfo.xml | head -1 |
    cut -d'"' -f2)
[ "$release" = "$version" ] || { echo "FAIL: metainfo release $release, package $version"; status=1; }
for page in "$unpacked"/usr/share/man/{,hr/}man1/periodni-sustav.1.gz; do
    zcat "$page" | grep -q "^\.TH PERIODNI-SUSTAV 1 \"[0-9-]*\" \"periodni-sustav $version\"" ||
        { echo "FAIL: ${page#"$unpacked"} does not give version $version"; status=1; }
done
# The package's date: every file's time is the newest changelog entry's, and the manual pages
# carry its day, both worked out here from the entry's closing line.
closing=$(zcat "$unpacked/usr/share/doc/periodni-sustav/changelog.gz" |
    sed -n '/^ -- /{s/^ -- .*  //p;q}')
when=$(TZ=UTC date -d "$closing" '+%Y-%m-%d %H:%M')
times=$(TZ=UTC dpkg-deb -c "$package" | awk '{print $4, $5}' | sort -u)
[ "$times" = "$when" ] || { echo "FAIL: file times $times, not $when ($closing)"; status=1; }
day=$(date -d "$(awk '{print $2, $3, $4}' <<<"$closing")" +%F)
for page in "$unpacked"/usr/share/man/{,hr/}man1/periodni-sustav.1.gz; do
    zcat "$page" | grep -q "^\.TH PERIODNI-SUSTAV 1 \"$day\"" ||
        { echo "FAIL: ${page#"$unpacked"} is not dated $day"; status=1; }
done
outside=$(grep -Ev '^\./(usr/?.*)?$' <<<"$contents" || true)
[ -z "$outside" ] || { echo "FAIL: files outside /usr: $outside"; status=1; }
[ $status -eq 0 ] && echo "PASS: $(basename "$package")"
exit $status
