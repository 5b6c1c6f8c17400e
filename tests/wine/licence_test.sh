#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The notices of the code inside the shipped Qt: every component of Qt's source whose files went
# into a shipped Qt library or plugin (by the record kept with the Qt built) has its notice in
# licence\ and its line in licence\README.txt, which the installer's licence page repeats; among
# them the bundled libraries this Qt is configured with and the parts by other authors that
# Qt6Gui.dll carries.
#
#   licence_test.sh <packaging/windows> <Qt's record> <installed tree> <the licence page>
set -euo pipefail
packaging=$1
record=$2
installed=$3
page=$4
# shellcheck source=tests/wine/checks.sh
source "$(dirname "$0")/checks.sh"

check "every component built into a shipped Qt binary has its notice" \
    /usr/bin/python3 "$packaging/qt_licences.py" check --record "$record" \
    --links "$packaging/qt-attribution-links.txt" --installed "$installed"
for component in smooth-scaling-algorithm xserverhelper webgradients aglfn \
    zlib libpng harfbuzz-ng freetype pcre2 doubleconversion; do
    check "licence\\qt-$component.txt" test -s "$installed/licence/qt-$component.txt"
done
listed=$(grep -o 'qt-[A-Za-z0-9._-]*\.txt' "$installed/licence/README.txt" | sort -u)
check "README.txt lists the notices" test -n "$listed"
check "... within Qt's item" test -z "$(grep -E '^ ?- ' "$installed/licence/README.txt")"
for name in $listed; do
    check "... and the installer's licence page names $name" grep -qF "$name" "$page"
done
[ "$failures" -eq 0 ]
