#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The corresponding source that scripts/build-windows.sh makes beside the packages: the archive
# holds the program's tree (every file git knows, the build script among them) and Debian's
# qt6-base source package (its .dsc, the upstream tarball, Debian's patches), and the packages'
# licence\README.txt names the archive and where it is.
#
#   source_archive_test.sh <build folder> <version> <source folder> <installed tree>
set -euo pipefail
build=$1
version=$2
source_dir=$3
installed=$4
# shellcheck source=tests/wine/checks.sh
source "$(dirname "$0")/checks.sh"

archive=$build/periodni-sustav-$version-source.tar
check "the source archive is beside the packages" test -f "$archive"
listing=$(tar -tf "$archive" 2>/dev/null | sed 's|^\./||' | LC_ALL=C sort)
has() { grep -qx -- "$1" <<<"$listing"; }
check "... with the build script" has "periodni-sustav-$version/scripts/build-windows.sh"
check "... and the program's sources" has "periodni-sustav-$version/ui/CMakeLists.txt"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    missing=$(git -C "$source_dir" ls-files | while IFS= read -r file; do
        if [ -e "$source_dir/$file" ] && ! has "periodni-sustav-$version/$file"; then
            echo "$file"
        fi
    done | head -5)
    check "... every file git knows (missing: ${missing:-none})" test -z "$missing"
fi
check "... and Qt's source package: its .dsc" grep -qE '^qt6-base/qt6-base_.*\.dsc$' <<<"$listing"
check "... the upstream tarball" grep -qE '^qt6-base/qt6-base_.*\.orig\.tar\.[a-z0-9]+$' <<<"$listing"
check "... and Debian's patches" grep -qE '^qt6-base/qt6-base_.*\.debian\.tar\.[a-z0-9]+$' <<<"$listing"
check "licence\\README.txt names the archive" \
    grep -qF "periodni-sustav-$version-source.tar" "$installed/licence/README.txt"
# The Qt source comes from the Debian release the build ran on (this one).
release=$(. /etc/os-release && echo "$VERSION_ID ($VERSION_CODENAME)")
check "... and the Debian release whose apt-get source gives Qt's, $release" \
    grep -qF "on Debian $release" <(tr -s ' \n' ' ' <"$installed/licence/README.txt")
url=$(sed -n 's/^PERIODNI_SOURCE_URL:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ -n "$url" ]; then
    check "... and its address, $url" grep -qF "$url" "$installed/licence/README.txt"
else
    check "... and that it comes with the packages" \
        grep -qF "It comes with these packages" "$installed/licence/README.txt"
fi
[ "$failures" -eq 0 ]
