#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Validates the installed software-centre entry with appstreamcli, offline and pedantic (its
# pedantic notes and infos are shown and fail nothing), on whatever AppStream the system has
# (Debian 12's and 13's differ in what they warn about). No error and no warning may remain, with one explained exception: a program without a web site has no homepage, and a
# newer validator warns about that (url-homepage-missing). So the tree is checked twice:
#  - as installed, where that one warning is accepted only when no homepage was configured;
#  - with a homepage added to the entry (as configuring one adds it), where nothing may remain,
#    so the exception cannot hide any other fault.
# usage: metainfo_valid.sh <installed prefix> <configured homepage, empty for none>
set -euo pipefail
prefix=$1 homepage=$2
# Everything is reported on standard error, in order; the tags found go to descriptor 3.
exec 3>&1 1>&2

# Prints the tags of the errors and warnings in the tree $1; fails when the validator fails
# without naming any.
findings() {
    local output status=0
    output=$(appstreamcli validate-tree --pedantic --no-net "$1" 2>&1) || status=$?
    printf '%s\n' "$output"
    local tags
    tags=$(awk '$1 == "E:" || $1 == "W:" { print $3 }' <<<"$output")
    if [ "$status" -ne 0 ] && [ -z "$tags" ]; then
        echo "FAIL: appstreamcli failed (status $status) without naming an error or warning"
        return 1
    fi
    printf '%s' "$tags" >&3
}

status=0
accepted=()
[ -z "$homepage" ] && accepted=(url-homepage-missing)
echo "--- as installed (homepage: ${homepage:-none})"
tags=$(findings "$prefix" 3>&1 1>&2) || exit 1
for tag in $tags; do
    if [[ " ${accepted[*]} " != *" $tag "* ]]; then
        echo "FAIL: $tag"
        status=1
    fi
done

if [ -z "$homepage" ]; then
    echo "--- with a homepage"
    tree=$(mktemp -d)
    trap 'rm -rf "$tree"' EXIT
    cp -r "$prefix/." "$tree"
    entries=("$tree"/share/metainfo/*.metainfo.xml)
    [ -f "${entries[0]}" ] || { echo "FAIL: no metainfo in $prefix/share/metainfo"; exit 1; }
    url='<url type="homepage">https://periodni-sustav.example.org/</url>'
    sed -i "s|</component>|  $url\n</component>|" "${entries[@]}"
    tags=$(findings "$tree" 3>&1 1>&2) || exit 1
    for tag in $tags; do
        echo "FAIL: $tag (with a homepage)"
        status=1
    done
fi
[ $status -eq 0 ] && echo PASS
exit $status
