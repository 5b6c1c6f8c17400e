#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The commands of the README and of its pages in docs/, taken from the pages themselves (their
# ```sh and ```bat blocks and the cells of their "| What | Command |" tables), so that what a
# newcomer reads is what runs:
#
#   .ci/readme-commands.sh list [PAGE...]    every command, one a line: KIND<TAB>COMMAND
#   .ci/readme-commands.sh check [PAGE...]   says what proves each command; fails where nothing
#                                            does, or a named CI stage is not in .ci/run
#   (the pages: README.md and docs/*.md unless named)
#   .ci/readme-commands.sh install           on a fresh Debian after `scripts/setup-debian.sh run`
#                                            only, as root: clone, build, install, the package,
#                                            the manual pages; then removes what it added
#   .ci/readme-commands.sh bench             after the test set-up and ./test.sh: each benchmark
#                                            once, briefly (their targets are not checked here)
#
# CI runs `install` in the fresh systems right after their run set-up (Debian 12 after ./run.sh,
# Debian 13 before ./test.sh) and `bench` after Debian 13's ./test.sh.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
tree=$PWD
# The CI stages that run this script's modes (.ci/run).
install_stages=("Debian 12 ./run.sh, then the README's commands"
    "Debian 13 the README's commands, ./test.sh and the benchmarks")
bench_stages=("Debian 13 the README's commands, ./test.sh and the benchmarks")

# What proves each command: the first rule whose pattern (KIND:glob) matches it.
#   install / bench   run by this script's mode of that name
#   stage:NAME        proven by the CI stage NAME of .ci/run
#   windows:WHY       not runnable on Debian
rules=(
    "sh:git clone REPOSITORY *|install"
    "sh:cd periodni-sustav|install"
    "sh:cmake -S . -B build -G Ninja *|install"
    "sh:cmake --build build|install"
    # the same suite, with the test set-up, as ./test.sh runs it
    "sh:ctest --test-dir build *|stage:Debian 12 ./test.sh"
    "sh:sudo cmake --install build *|install"
    "sh:(cd build && cpack -G DEB)|install"
    "sh:sudo apt update|install"
    "sh:sudo apt install ./build/*.deb|install"
    "sh:build/bench/*|bench"
    "sh:bench/*.py *|bench"
    "sh:cmake -S . -B build-release *|bench"
    "sh:cmake --build build-release|bench"
    "table:./run.sh|stage:Debian 12 ./run.sh, then the README's commands"
    "table:./test.sh|stage:Debian 12 ./test.sh"
    # the stage runs it as root, so without sudo
    "sh:sudo scripts/in-fresh-debian.sh bookworm -- ./test.sh|stage:Debian 12 ./test.sh"
    "sh:scripts/build-windows.sh|stage:Windows packages without the tests, built without Wine"
    "sh:PERIODNI_SIGN_PKCS12=* scripts/build-windows.sh|windows:needs a code-signing certificate; the signing itself is windows_signing_test's, in the stage \"Windows packages, tests under Wine\""
    "bat:*|windows:Visual Studio on Windows"
    "table:msiexec *|windows:Windows Installer; tests/wine/msi_test.sh runs these under Wine in the stage \"Windows packages, tests under Wine\""
)

# Prints KIND<TAB>COMMAND for every command of the pages given, in their order. A sh line loses its
# trailing comment and is joined with the lines its backslashes continue onto; of a command
# table's cell, the first `code` span is the command.
extract() {
    awk '
        /^```/ {
            if (lang != "") { lang = ""; pending = ""; next }
            lang = substr($0, 4)
            # What a reader would type: a block of a Windows shell is "bat", one of data is
            # not commands, any other (sh, bash, console, none named) is "sh".
            if (lang ~ /^(bat|cmd|powershell|ps1)$/) lang = "bat"
            else if (lang ~ /^(text|xml|ini|json|yaml|cmake|cpp|c\+\+|diff)$/) lang = "data"
            else lang = "sh"
            next
        }
        lang == "sh" || lang == "bat" {
            line = $0
            if (lang == "sh") sub(/(^|[ \t]+)#.*$/, "", line)
            sub(/[ \t]+$/, "", line)
            if (pending != "") { sub(/^[ \t]+/, "", line); line = pending " " line; pending = "" }
            if (line ~ /\\$/) { sub(/[ \t]*\\$/, "", line); pending = line; next }
            if (line != "") print lang "\t" line
            next
        }
        lang != "" { next }
        /^\| *What *\| *Command *\| *$/ { table = 1; next }
        table && /^\|/ {
            n = split($0, cell, "|")
            if (cell[3] ~ /^ *-+ *$/) next
            if (match(cell[3], /`[^`]+`/)) print "table\t" substr(cell[3], RSTART + 1, RLENGTH - 2)
            next
        }
        { table = 0 }
    ' "$@"
}

# The README, then its pages in docs/, in the order their commands run.
pages() {
    printf '%s\n' "$tree/README.md" "$tree"/docs/*.md
}

# Prints the rule's disposition for KIND and COMMAND, or nothing.
disposition() {
    local rule pattern
    for rule in "${rules[@]}"; do
        pattern=${rule%|*}
        # shellcheck disable=SC2053 # a pattern
        if [[ "$1:$2" == $pattern ]]; then
            echo "${rule##*|}"
            return
        fi
    done
}

# True, and says so, when one of the named stages is not in .ci/run (a renamed stage must not
# leave a command counted as proven); uses $command.
missing_stage() {
    local name
    for name; do
        if ! grep -qF "stage \"$name\" " .ci/run; then
            echo "UNPROVEN: $command  (no stage \"$name\" in .ci/run)"
            return 0
        fi
    done
    return 1
}

check() {
    local kind command what status=0 count=0 stages
    while IFS=$'\t' read -r kind command; do
        count=$((count + 1))
        what=$(disposition "$kind" "$command")
        case $what in
        install | bench)
            if [ "$what" = install ]; then stages=("${install_stages[@]}"); else stages=("${bench_stages[@]}"); fi
            missing_stage "${stages[@]}" && { status=1; continue; }
            what="run by .ci/readme-commands.sh $what in: $(printf '"%s" ' "${stages[@]}")"
            ;;
        stage:*)
            missing_stage "${what#stage:}" && { status=1; continue; }
            what="proven by the stage \"${what#stage:}\""
            ;;
        windows:*) what="not runnable on Debian: ${what#windows:}" ;;
        *)
            echo "UNPROVEN: $command  (neither run here nor listed with a CI stage)"
            status=1
            continue
            ;;
        esac
        printf '%s\n    %s\n' "$command" "$what"
    done < <(extract "$@")
    if [ "$count" -eq 0 ]; then
        echo "UNPROVEN: no commands found in $*"
        status=1
    fi
    return $status
}

# --- Running the commands -------------------------------------------------------------------------
fail() {
    echo "readme-commands: FAIL: $*" >&2
    exit 1
}

# Runs one README command in this shell (a `cd` stays), timed, in the newcomer's environment.
run_command() {
    local started=$SECONDS
    echo "=== README: $1"
    eval "$1" || fail "\"$1\" ended with status $?"
    echo "--- $1: $((SECONDS - started)) s"
}

# Every command of the given disposition, in the README's order.
commands_of() {
    local kind command
    while IFS=$'\t' read -r kind command; do
        [ "$(disposition "$kind" "$command")" = "$1" ] && printf '%s\n' "$command"
    done < <(mapfile -t files < <(pages) && extract "${files[@]}")
    return 0
}

newcomer_environment() {
    [ "$(id -u)" -eq 0 ] || fail "runs as root, in a fresh system"
    work=$(mktemp -d)
    # A minimal system run as root has no sudo; the README's sudo only asks for root.
    mkdir "$work/bin"
    # shellcheck disable=SC2016 # the shim's own text
    printf '#!/bin/sh\n[ "$(id -u)" -eq 0 ] || exit 1\nexec "$@"\n' >"$work/bin/sudo"
    chmod +x "$work/bin/sudo"
    export PATH="$work/bin:$PATH"
    # apt asks before it installs further packages; this answers its "Y" for the newcomer.
    printf 'APT::Get::Assume-Yes "true";\nDpkg::Use-Pty "0";\n' >"$work/apt.conf"
    export APT_CONFIG=$work/apt.conf DEBIAN_FRONTEND=noninteractive
}

install_mode() {
    newcomer_environment
    local before
    before=$(dpkg-query -W -f '${Package}\n' | sort)
    mapfile -t commands < <(commands_of install)
    [ ${#commands[@]} -gt 0 ] || fail "no commands to run in README.md and docs/"

    # The README's first step on a bare Debian, said in its text: git, from Debian.
    run_command "sudo apt update && sudo apt install git"
    # The repository to clone: the committed tree this runs in, as a repository of its own.
    local origin=$work/origin
    git init -q "$origin"
    git --git-dir="$origin/.git" --work-tree="$tree" add -A
    git -C "$origin" -c user.name="Periodni developers" -c user.email=dev@periodni.invalid \
        commit -q -m "The tree under test"
    cd "$work"

    local command
    for command in "${commands[@]}"; do
        run_command "${command//REPOSITORY/$origin}"
        case $command in
        "cd periodni-sustav")
            if [ ! -x ./run.sh ] || [ "$(git rev-parse HEAD)" != "$(git -C "$origin" rev-parse HEAD)" ]; then
                fail "the clone is not the repository's tree"
            fi
            ;;
        "sudo cmake --install build "*)
            [ -x /usr/local/bin/periodni-sustav ] || fail "no /usr/local/bin/periodni-sustav"
            ;;
        "sudo apt install "*)
            dpkg-query -W -f '${Package} ${Version} ${Status}\n' periodni-sustav |
                grep " install ok installed" || fail "the package is not installed"
            [ -x /usr/bin/periodni-sustav ] || fail "the package has no /usr/bin/periodni-sustav"
            manual_pages
            ;;
        esac
    done
    clean_up "$before"
    echo "readme-commands: PASS: the README's install commands, in $SECONDS s"
}

# The README's text after the package: man-db, then the English and the Croatian page.
manual_pages() {
    run_command "sudo apt install man-db"
    local page
    page=$(man periodni-sustav 2>&1) || fail "man periodni-sustav: $page"
    printf '%s\n' "$page" | head -n 4
    grep -q "interactive periodic table" <<<"$page" || fail "man periodni-sustav printed: $page"
    page=$(man -L hr periodni-sustav 2>&1) || fail "man -L hr periodni-sustav: $page"
    printf '%s\n' "$page" | head -n 6
    if ! grep -q "^IME" <<<"$page" || ! grep -q "interaktivni periodni sustav elemenata" <<<"$page"; then
        fail "man -L hr periodni-sustav did not print the Croatian page: $page"
    fi
    echo "--- man -L hr periodni-sustav: the Croatian page"
}

# Leaves the system as the run set-up made it, for whatever runs after in it: the packages
# installed here, the files installed into /usr/local, the clone.
clean_up() {
    local added
    added=$(comm -13 <(echo "$1") <(dpkg-query -W -f '${Package}\n' | sort) | tr '\n' ' ')
    echo "=== Removing what the README's commands added: $added"
    # shellcheck disable=SC2086 # a list of package names
    [ -z "$added" ] || apt-get purge -qq $added >/dev/null
    if [ -f "$work/periodni-sustav/build/install_manifest.txt" ]; then
        xargs -d '\n' rm -f <"$work/periodni-sustav/build/install_manifest.txt"
    fi
    cd /
    rm -rf "$work"
}

bench_mode() {
    newcomer_environment
    cd "$tree"
    [ -d build/bench ] || fail "no build/bench: run ./test.sh first"
    local command
    while IFS= read -r command; do
        # Briefly: the fewest runs each benchmark accepts (their last option wins).
        case $command in
        bench/startup.py*) command+=" --runs 1" ;;
        bench/copies_memory.py*) command+=" --copies 2 --rounds 1" ;;
        esac
        run_command "$command"
    done < <(commands_of bench)
    rm -rf "$work"
    echo "readme-commands: PASS: the README's benchmark commands, in $SECONDS s"
}

case ${1:-} in
list | check)
    mode=$1
    shift
    files=()
    for file; do
        [[ $file == /* ]] || file=$caller/$file
        files+=("$file")
    done
    [ ${#files[@]} -gt 0 ] || mapfile -t files < <(pages)
    if [ "$mode" = list ]; then extract "${files[@]}"; else check "${files[@]}"; fi
    ;;
install) install_mode ;;
bench) bench_mode ;;
*)
    echo "usage: $0 list|check [PAGE...] | install | bench" >&2
    exit 2
    ;;
esac
