#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package comes out the same, byte for byte, when the same sources are built again
# with nothing set by hand: the package the package test made in the build folder, against one
# built from a copy of the sources in another folder (with new file times), in a build folder of
# another name, with the first build's settings (build type, flags, metadata).
# usage: deb_reproducible_test.sh <source folder> <work folder> <CMake generator> <C++ compiler>
#            <folder of the package made> <initial cache with the first build's settings>
set -euo pipefail
source=$1 work=$2 generator=$3 compiler=$4 made=$5 settings=$6
unset SOURCE_DATE_EPOCH
rm -rf "$work"
mkdir -p "$work"

copy="$work/elsewhere/periodni-sustav-copy"
mkdir -p "$copy"
tar -C "$source" --exclude=./.git --exclude='./build*' --exclude=./out --exclude=./.cache \
    -cf - . | tar -C "$copy" -xf -

# Configured, built and packaged as a release is, without the tests and benchmarks.
build="$work/elsewhere/second-build-folder"
log="$build.log"
if ! { cmake -S "$copy" -B "$build" -G "$generator" -C "$settings" \
    -DCMAKE_CXX_COMPILER="$compiler" -DBUILD_TESTING=OFF \
    -DPERIODNI_BUILD_BENCHMARKS=OFF &&
    cmake --build "$build" &&
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build/deb"; } >"$log" 2>&1; then
    cat "$log"
    exit 1
fi

first=$(ls "$made"/*.deb)
second=$(ls "$build"/deb/*.deb)
sha256sum "$first" "$second"
if cmp -s "$first" "$second"; then
    echo "PASS: $(basename "$first") is the same from both builds"
    exit 0
fi

echo "FAIL: the two packages differ"
for deb in "$first" "$second"; do
    tree="$work/$(basename "$(dirname "$(dirname "$deb")")")-$(basename "$deb").tree"
    dpkg-deb -R "$deb" "$tree"
    (cd "$tree" && find . -type f -exec sha256sum {} + | sort -k 2) >"$tree.sums"
    dpkg-deb -c "$deb" >"$tree.list"
done
diff "$work"/*.tree.sums || true
diff "$work"/*.tree.list || true
exit 1
