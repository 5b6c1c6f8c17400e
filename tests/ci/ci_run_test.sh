#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CI's own script, .ci/run, with every stage's command replaced by a stub that notes how it was
# called: all the stages that .ci/run --list names run, in that order, each as listed; CI does
# what the README and docs/ci.md say it does (the suite, the sanitizers, the fresh systems, the
# Windows packages); and a failing stage, whichever it is, fails the run and stops it there.
# usage: ci_run_test.sh <source folder>
set -euo pipefail
source=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/.ci" "$tree/bin"
cp "$source/.ci/run" "$tree/.ci/run"

# Each stub writes its name and arguments to $CI_CALLS and fails where that line begins with
# $CI_FAILING. The tools the sanitizer stage calls come through PATH, the scripts the stages
# run by their paths (each stage's, below).
stub='#!/usr/bin/env bash
line="$(basename "$0") $*"
[ "${0##*/}" = ctest ] && line="$line ASAN_OPTIONS=${ASAN_OPTIONS:-}"
echo "$line" >>"$CI_CALLS"
if [ -n "${CI_FAILING:-}" ] && [[ "$line" == "$CI_FAILING"* ]]; then exit 3; fi
exit 0'
stubs=(bin/cmake bin/ctest bin/debootstrap)
printf '#!/bin/sh\necho 4\n' >"$tree/bin/nproc"
chmod +x "$tree/bin/nproc"

status=0
failed() {
    echo "FAIL: $*"
    status=1
}

# The stages, read from .ci/run itself: NAME<TAB>COMMAND each.
mapfile -t listed < <("$tree/.ci/run" --list)
[ ${#listed[@]} -gt 0 ] || failed ".ci/run --list names no stage"

# What the stages run by functions of .ci/run call, as patterns (debootstrap is on PATH here, so
# the host tools stage calls nothing).
declare -A function_calls=(
    [sanitized_suite]="cmake -S . -B build-asan *-DPERIODNI_SANITIZE=ON*|cmake --build build-asan*|ctest --test-dir build-asan *ASAN_OPTIONS=*detect_leaks=1*"
    [host_tools]=""
)

# Every call the run must make, as a pattern, in order; first[i], the index of stage i's first.
names=() calls=() first=()
for line in "${listed[@]}"; do
    name=${line%%$'\t'*} command=${line#*$'\t'}
    names+=("$name")
    first+=(${#calls[@]})
    word=${command%% *}
    if [ -n "${function_calls[$word]+set}" ]; then
        IFS='|' read -r -a more <<<"${function_calls[$word]}"
        calls+=("${more[@]}")
    elif grep -q "^$word()" "$tree/.ci/run"; then
        failed "the stage \"$name\" runs the function $word, which this test does not know"
    else
        # A script, called by its path: the stub notes its name and arguments.
        rest=${command#"$word"}
        calls+=("${word##*/} ${rest# }")
        stubs+=("$word")
    fi
done
for file in "${stubs[@]}"; do
    mkdir -p "$(dirname "$tree/$file")"
    printf '%s\n' "$stub" >"$tree/$file"
    chmod +x "$tree/$file"
done

# What CI must do whatever the stages are called: the README's two commands and the suite.
required=(
    "test.sh *"
    "static-analysis.sh build*"
    "ctest --test-dir build-asan *ASAN_OPTIONS=*detect_leaks=1*"
    "in-fresh-debian.sh bookworm -- ./test.sh*"
    "fresh-run-window.sh bookworm --then .ci/readme-commands.sh install"
    "in-fresh-debian.sh trixie -- sh -c *setup-debian.sh run*readme-commands.sh install*./test.sh*readme-commands.sh bench"
    "build-windows.sh --test*"
    "windows-without-wine.sh*"
)

# run <index of the stage whose first call fails, -1 for none> <number of calls that must happen>
run() {
    local calls_made="$tree/calls" output code=0 failing=''
    [ "$1" -ge 0 ] && failing=${calls[first[$1]]%%\**}
    rm -f "$calls_made"
    output=$(CI_CALLS=$calls_made CI_FAILING=$failing PATH="$tree/bin:$PATH" "$tree/.ci/run" 2>&1) ||
        code=$?
    local called=()
    [ -f "$calls_made" ] && mapfile -t called <"$calls_made"
    local same=$(( ${#called[@]} == $2 ))
    for ((k = 0; k < ${#called[@]} && k < $2; ++k)); do
        # shellcheck disable=SC2053 # a pattern
        [[ "${called[k]}" == ${calls[k]} ]] || same=0
    done
    if [ $same -eq 0 ]; then
        echo "FAIL (${failing:-none failing}): the calls made were"
        printf '  %s\n' "${called[@]}"
        echo "--- instead of"
        printf '  %s\n' "${calls[@]:0:$2}"
        status=1
    fi
    if [ -z "$failing" ]; then
        [ $code -eq 0 ] || failed "with every stage passing, the run ends with $code:
$output"
        local name
        for name in "${names[@]}"; do
            # The stub stages take no time, but a loaded machine may count a second.
            awk -v said="=== $name: passed in " 'index($0, said) == 1 &&
                substr($0, length(said) + 1) ~ /^[0-9]+ s$/ { found = 1 } END { exit !found }' \
                <<<"$output" || failed "the stage \"$name\" did not pass:
$output"
        done
        local pattern found
        for pattern in "${required[@]}"; do
            found=0
            for ((k = 0; k < ${#called[@]}; ++k)); do
                # shellcheck disable=SC2053 # a pattern
                [[ "${called[k]}" == $pattern ]] && found=1
            done
            [ $found -eq 1 ] || failed "no stage calls $pattern"
        done
    elif [ $code -eq 0 ] || ! grep -q "^  ${names[$3]}: FAILED" <<<"$output"; then
        failed "with \"$failing\" failing, the run ends with $code:
$output"
    fi
}

run -1 ${#calls[@]}
for ((i = 0; i < ${#names[@]}; ++i)); do
    # A stage that calls nothing here cannot be made to fail by a stub.
    [ $((i + 1 < ${#names[@]} ? first[i + 1] : ${#calls[@]})) -gt "${first[i]}" ] || continue
    run "$i" $((first[i] + 1)) "$i"
done
[ $status -eq 0 ] && echo "PASS: ${#names[@]} stages from .ci/run, each failing once"
exit $status
