#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package comes out the same, byte for byte, when the same sources are built twice
# with nothing set by hand: once in place, once from a copy of the sources in another folder
# (with new file times) into a build folder of another name.
# usage: deb_reproducible_test.sh <source folder> <work folder> <CMake generator> <C++ compiler>
set -euo pipefail
source=$1 work=$2 generator=$3 compiler=$4
unset SOURCE_DATE_EPOCH
rm -rf "$work"
mkdir -p "$work"

copy="$work/elsewhere/periodni-sustav-copy"
mkdir -p "$copy"
tar -C "$source" --exclude=./.git --exclude='./build*' --exclude=./out --exclude=./.cache \
    -cf - . | tar -C "$copy" -xf -

# build <source> <build folder>: configure, build and package as a release is built.
build() {
    local log="$2.log"
    mkdir -p "$(dirname "$2")"
    if ! { cmake -S "$1" -B "$2" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DPERIODNI_BUILD_BENCHMARKS=OFF &&
        cmake --build "$2" &&
        cpack -G DEB --config "$2/CPackConfig.cmake" -B "$2/deb"; } >"$log" 2>&1; then
        cat "$log"
        exit 1
    fi
}
build "$source" "$work/first/build"
build "$copy" "$work/elsewhere/second-build-folder"

first=$(ls "$work"/first/build/deb/*.deb)
second=$(ls "$work"/elsewhere/second-build-folder/deb/*.deb)
sha256sum "$first" "$second"
if cmp -s "$first" "$second"; then
    echo "PASS: $(basename "$first") is the same from both builds"
    exit 0
fi

echo "FAIL: the two packages differ"
for deb in "$first" "$second"; do
    dpkg-deb -R "$deb" "$deb.tree"
    (cd "$deb.tree" && find . -type f -exec sha256sum {} + | sort -k 2) >"$deb.sums"
    dpkg-deb -c "$deb" >"$deb.list"
done
diff "$first.sums" "$second.sums" || true
diff "$first.list" "$second.list" || true
exit 1
