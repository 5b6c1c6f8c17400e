#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CI's own script, .ci/run, with every stage's command replaced by a stub that notes how it was
# called: all stages run, in order, the sanitizer stage builds and tests with the sanitizers;
# and a failing stage, whichever it is, fails the run and stops it there.
# usage: ci_run_test.sh <source folder>
set -euo pipefail
source=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/.ci" "$tree/scripts" "$tree/bin"
cp "$source/.ci/run" "$tree/.ci/run"

# Each stub writes its name and arguments to $CI_CALLS and fails where that line begins with
# $CI_FAILING. The tools the sanitizer stage calls come through PATH, the scripts by their paths.
stub='#!/usr/bin/env bash
line="$(basename "$0") $*"
[ "${0##*/}" = ctest ] && line="$line ASAN_OPTIONS=${ASAN_OPTIONS:-}"
echo "$line" >>"$CI_CALLS"
if [ -n "${CI_FAILING:-}" ] && [[ "$line" == "$CI_FAILING"* ]]; then exit 3; fi
exit 0'
for file in test.sh scripts/static-analysis.sh scripts/in-fresh-debian.sh \
    scripts/build-windows.sh .ci/fresh-run-window.sh .ci/windows-without-wine.sh bin/cmake bin/ctest bin/debootstrap; do
    printf '%s\n' "$stub" >"$tree/$file"
    chmod +x "$tree/$file"
done
printf '#!/bin/sh\necho 4\n' >"$tree/bin/nproc"
chmod +x "$tree/bin/nproc"

# What each stage must call, as a pattern; the part before the first * names it.
stages=(
    "test.sh *"
    "static-analysis.sh build*"
    "cmake -S . -B build-asan *-DPERIODNI_SANITIZE=ON*"
    "cmake --build build-asan*"
    "ctest --test-dir build-asan *ASAN_OPTIONS=*detect_leaks=1*"
    "in-fresh-debian.sh bookworm -- ./test.sh*"
    "fresh-run-window.sh bookworm --then .ci/readme-commands.sh install"
    "in-fresh-debian.sh trixie -- sh -c *setup-debian.sh run*readme-commands.sh install*./test.sh*readme-commands.sh bench"
    "build-windows.sh --test*"
    "windows-without-wine.sh*"
)

status=0
# run <index of the stage that fails, -1 for none> <number of stages that must have run>
run() {
    local calls="$tree/calls" output code=0 failing=
    [ "$1" -ge 0 ] && failing=${stages[$1]%%\**}
    rm -f "$calls"
    output=$(CI_CALLS=$calls CI_FAILING=$failing PATH="$tree/bin:$PATH" "$tree/.ci/run" 2>&1) ||
        code=$?
    local called=()
    [ -f "$calls" ] && mapfile -t called <"$calls"
    local same=$(( ${#called[@]} == $2 ))
    for ((k = 0; k < ${#called[@]} && k < $2; ++k)); do
        # shellcheck disable=SC2053 # a pattern
        [[ "${called[k]}" == ${stages[k]} ]] || same=0
    done
    if [ $same -eq 0 ]; then
        echo "FAIL (${failing:-none failing}): the stages called were"
        printf '  %s\n' "${called[@]}"
        echo "--- instead of"
        printf '  %s\n' "${stages[@]:0:$2}"
        status=1
    fi
    if [ -z "$failing" ] && [ $code -ne 0 ]; then
        printf 'FAIL: with every stage passing, the run ends with %d:\n%s\n' $code "$output"
        status=1
    elif [ -n "$failing" ] && { [ $code -eq 0 ] || ! grep -q "FAILED" <<<"$output"; }; then
        printf 'FAIL: with "%s" failing, the run ends with %d:\n%s\n' "$failing" $code "$output"
        status=1
    fi
}

run -1 ${#stages[@]}
for ((i = 0; i < ${#stages[@]}; ++i)); do
    run $i $((i + 1))
done
[ $status -eq 0 ] && echo "PASS: ${#stages[@]} stages, each failing once"
exit $status
