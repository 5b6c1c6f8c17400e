#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# .ci/readme-commands.sh: it finds every command a README or a page of docs/ gives, as a reader
# would type it, and every command of ours is either run by it or proven by a CI stage that
# .ci/run has; a command added to the README or to a page, or a stage renamed, without saying
# what proves it fails the check, as do a page the README does not link and a broken link.
# usage: readme_commands_test.sh <source folder>
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/.ci"
cp "$source/.ci/readme-commands.sh" "$source/.ci/run" "$work/tree/.ci/"
cp "$source/README.md" "$work/tree/"
cp -r "$source/docs" "$work/tree/"
script=$work/tree/.ci/readme-commands.sh
status=0
failed() {
    echo "FAIL: $*"
    status=1
}

# --- What counts as a command ----------------------------------------------------------------
# A fence of data (text) holds no commands, nor does a table other than "| What | Command |", or
# the prose; a fence naming no language does. A sh comment goes, a backslash joins the next line.
cat >"$work/fixture.md" <<'EOF'
Some prose with `inline --command` in it.

```sh
first --one     # a comment
# a line that is only a comment

A=1 B=2 \
    second --two
```

```text
not --a-command
```

```bat
C:\tool\run.exe --three
```

| What | Command |
|---|---|
| Start it | `./start.sh` |
| Remove it | `tool /x {1234}` (or with the file) |

| Option | What it fills in |
|---|---|
| `NOT_A_COMMAND` | text |

```
and --this
```
EOF
expected=$(printf '%s\t%s\n' sh "first --one" sh "A=1 B=2 second --two" bat 'C:\tool\run.exe --three' \
    table ./start.sh table "tool /x {1234}" sh "and --this")
actual=$("$script" list "$work/fixture.md")
[ "$actual" = "$expected" ] || failed "the commands found were
$actual
--- instead of
$expected"

# --- The real README and its pages --------------------------------------------------------------
output=$("$script" check) || failed "the commands of the README and docs/ are not all proven:
$output"
# Those the README and its pages must give, each found and accounted for.
for command in "./run.sh" "./test.sh" "sudo apt install ./build/periodni-sustav_1.0.0_amd64.deb" \
    "sudo cmake --install build --prefix /usr/local" "git clone REPOSITORY periodni-sustav" \
    "bench/copies_memory.py --build build-release"; do
    grep -qxF "$command" <<<"$output" || failed "\"$command\" is not among the README's commands"
done

# A page of docs/ is read as the README is: a command added there alone fails the check; so
# does a page the README does not link, or a link to a file that is not there.
# page text | what the check must name
pages=(
    "\`\`\`sh\nscripts/in-a-page.sh\n\`\`\`\n|UNPROVEN: scripts/in-a-page.sh"
    "No commands.\n|UNLINKED: $work/tree/docs/zz-new-page.md"
    "See [the picture](screenshot-gone.png).\n|BROKEN LINK: $work/tree/docs/zz-new-page.md: screenshot-gone.png"
)
for row in "${pages[@]}"; do
    printf '%b' "${row%|*}" >"$work/tree/docs/zz-new-page.md"
    grep -q UNLINKED <<<"$row" || printf '\n[New](docs/zz-new-page.md)\n' >>"$work/tree/README.md"
    code=0
    output=$("$script" check) || code=$?
    if [ $code -eq 0 ] || ! grep -qF "${row##*|}" <<<"$output"; then
        failed "a new page of docs/ (${row##*|}): the check ended with $code"
    fi
    rm "$work/tree/docs/zz-new-page.md"
    cp "$source/README.md" "$work/tree/"
done

# --- Unproven commands fail --------------------------------------------------------------------
# name | text added at the end of a copy of the README | what the check must name
cases=(
    "a new sh command|\`\`\`sh\nscripts/new-step.sh --all\n\`\`\`\n|UNPROVEN: scripts/new-step.sh --all"
    "a new table command|| What | Command |\n|---|---|\n| Clean | \`./clean.sh\` |\n|UNPROVEN: ./clean.sh"
    "a command in a bash block|\`\`\`bash\nscripts/other.sh\n\`\`\`\n|UNPROVEN: scripts/other.sh"
    "a command in a block naming no language|\`\`\`\nscripts/plain.sh\n\`\`\`\n|UNPROVEN: scripts/plain.sh"
)
for row in "${cases[@]}"; do
    # What is added may hold pipes: it is everything between the first and the last field.
    name=${row%%|*} message=${row##*|} added=${row#*|}
    added=${added%|*}
    { cat "$source/README.md"; printf '\n%b' "$added"; } >"$work/README.md"
    code=0
    output=$("$script" check "$work/README.md") || code=$?
    if [ $code -eq 0 ] || ! grep -qF "$message" <<<"$output"; then
        failed "$name: the check ended with $code and said: $(grep UNPROVEN <<<"$output" || true)"
    fi
done

# --- What proves a command, gone ----------------------------------------------------------------
# mutant NAME FILE SED MESSAGE: with FILE (.ci/run or this script) edited by SED, the check of the
# real pages fails and names the command it no longer proves; then FILE is restored.
mutant() {
    local name=$1 file=$work/tree/$2 edit=$3 message=$4 code=0 output
    cp "$file" "$work/original"
    sed -i "$edit" "$file"
    if cmp -s "$file" "$work/original"; then
        failed "$name: the edit \"$edit\" changed nothing in $2"
    else
        output=$("$script" check) || code=$?
        if [ $code -eq 0 ] || ! grep -qF "$message" <<<"$output"; then
            failed "$name: the check ended with $code and said: $(grep UNPROVEN <<<"$output" || true)"
        fi
    fi
    cp "$work/original" "$file"
}
deb="sudo apt install ./build/periodni-sustav_1.0.0_amd64.deb"
# A stage renamed, commented out or deleted, or one that no longer runs this script's mode.
mutant "a renamed stage" .ci/run 's/stage "Debian 12 \.\/test\.sh"/stage "Debian 12 suite"/' \
    'UNPROVEN: ./test.sh  (no stage "Debian 12 ./test.sh" in .ci/run)'
mutant "a stage commented out" .ci/run 's/^stage "Debian 12 \.\/test\.sh"/# &/' \
    'UNPROVEN: ./test.sh  (no stage "Debian 12 ./test.sh" in .ci/run)'
mutant "a stage deleted" .ci/run '/^stage "Windows packages without the tests/d' \
    'UNPROVEN: scripts/build-windows.sh  (no stage "Windows packages without the tests, built without Wine" in .ci/run)'
mutant "Debian 12 without the install mode" .ci/run 's/ --then "\.ci\/readme-commands\.sh install"//' \
    "UNPROVEN: $deb  (the stage \"Debian 12 ./run.sh, then the README's commands\" does not run .ci/readme-commands.sh install)"
mutant "Debian 13 without the bench mode" .ci/run 's/ && \.ci\/readme-commands\.sh bench//' \
    "UNPROVEN: build/bench/configuration_bench  (the stage \"Debian 13 the README's commands, ./test.sh and the benchmarks\" does not run .ci/readme-commands.sh bench)"
# The install mode no longer running a command, or no longer checking what it did.
# shellcheck disable=SC2016 # an edit of shell text
mutant "the package not installed" .ci/readme-commands.sh \
    's/^\(        run_command "\$command"\)/        [[ $command == "sudo apt install ."* ]] \&\& continue\n\1/' \
    "UNPROVEN: $deb  (.ci/readme-commands.sh install does not run it)"
# shellcheck disable=SC2016 # an edit of shell text
mutant "the install mode ending before the package" .ci/readme-commands.sh \
    's/^\(        run_command "\$command"\)/        [[ $command == "sudo apt update" ]] \&\& break\n\1/' \
    "UNPROVEN: man -L hr periodni-sustav  (.ci/readme-commands.sh install does not run it)"
mutant "the package installed unchecked" .ci/readme-commands.sh '/verify "the package periodni-sustav is installed/d' \
    "UNPROVEN: $deb  (.ci/readme-commands.sh install runs it but checks nothing after it)"
mutant "the Croatian manual page unchecked" .ci/readme-commands.sh '/verify "the Croatian manual page"/,+1d' \
    "UNPROVEN: man -L hr periodni-sustav  (.ci/readme-commands.sh install runs it but checks nothing after it)"
# shellcheck disable=SC2016 # an edit of shell text
mutant "a benchmark not run" .ci/readme-commands.sh 's/^\(        \*) run_command "\$command" ;;\)/        *) ;;/' \
    "UNPROVEN: build/bench/configuration_bench  (.ci/readme-commands.sh bench does not run it)"

[ $status -eq 0 ] && echo "PASS: the README's commands, each proven; unproven ones fail"
exit $status
