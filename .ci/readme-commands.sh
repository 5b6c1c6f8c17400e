#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The commands of the README and of its pages in docs/, taken from the pages themselves (their
# ```sh and ```bat blocks and the cells of their "| What | Command |" tables), so that what a
# newcomer reads is what runs:
#
#   .ci/readme-commands.sh list [PAGE...]    every command, one a line: KIND<TAB>COMMAND
#   .ci/readme-commands.sh check [PAGE...]   says what proves each command; fails where nothing
#                                            does: a command that this script's mode does not
#                                            run (or runs unchecked where its rule wants a check),
#                                            a CI stage that .ci/run does not list, or one that
#                                            no longer runs this script's mode
#                                            (and where a link leads nowhere, or the README
#                                            links no page of docs/ that is checked)
#   .ci/readme-commands.sh plan install|bench [PAGE...]
#                                            what that mode would run and check, one a line:
#                                            run<TAB>COMMAND or check<TAB>WHAT; runs nothing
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
#   install+checked   run by the install mode, which then checks what it did
#   stage:NAME        proven by the CI stage NAME of .ci/run
#   windows:WHY       not runnable on Debian
rules=(
    "sh:git clone REPOSITORY *|install"
    "sh:cd periodni-sustav|install+checked"
    "sh:cmake -S . -B build -G Ninja *|install"
    "sh:cmake --build build|install"
    # the same suite, with the test set-up, as ./test.sh runs it
    "sh:ctest --test-dir build *|stage:Debian 12 ./test.sh"
    "sh:sudo cmake --install build *|install+checked"
    "sh:(cd build && cpack -G DEB)|install"
    "sh:sudo apt update|install"
    "sh:sudo apt install ./build/*.deb|install+checked"
    "sh:sudo apt install man-db|install"
    "sh:man *periodni-sustav|install+checked"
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

# The stages of .ci/run, one a line: NAME<TAB>COMMAND (.ci/run --list runs none of them).
ci_stages() {
    [ -n "${ci_stages_listed:-}" ] || ci_stages_listed=$(bash .ci/run --list)
    printf '%s\n' "$ci_stages_listed"
}

# True, and says so, when one of the named stages is not among those .ci/run runs (a renamed or
# removed stage must not leave a command counted as proven) or, with --runs MODE, no longer runs
# this script's MODE; uses $command.
missing_stage() {
    local mode='' name stage
    if [ "$1" = --runs ]; then
        mode=$2
        shift 2
    fi
    for name; do
        stage=$(ci_stages | awk -F '\t' -v name="$name" '$1 == name { print $2 }')
        if [ -z "$stage" ]; then
            echo "UNPROVEN: $command  (no stage \"$name\" in .ci/run)"
            return 0
        fi
        if [ -n "$mode" ] && [[ $stage != *".ci/readme-commands.sh $mode"* ]]; then
            echo "UNPROVEN: $command  (the stage \"$name\" does not run .ci/readme-commands.sh $mode)"
            return 0
        fi
    done
    return 1
}

# What the plan $1 (run/check lines) checks after running $2, joined with "; "; fails when it
# does not run $2 at all.
checked_after() {
    awk -F '\t' -v command="$2" '
        $1 == "run" { if (found) exit; if ($2 == command) found = 1; next }
        found && $1 == "check" { what = what (what == "" ? "" : "; ") $2 }
        END { if (!found) exit 1; print what }
    ' <<<"$1"
}

check() {
    local kind command what mode status=0 count=0 stages checks
    local -A plan
    plan[install]=$(dry_run=1 install_mode) || { echo "UNPROVEN: the install mode fails: ${plan[install]}"; return 1; }
    plan[bench]=$(dry_run=1 bench_mode) || { echo "UNPROVEN: the bench mode fails: ${plan[bench]}"; return 1; }
    while IFS=$'\t' read -r kind command; do
        count=$((count + 1))
        what=$(disposition "$kind" "$command")
        case $what in
        install | install+checked | bench)
            mode=${what%+checked}
            if [ "$mode" = install ]; then stages=("${install_stages[@]}"); else stages=("${bench_stages[@]}"); fi
            missing_stage --runs "$mode" "${stages[@]}" && { status=1; continue; }
            if ! checks=$(checked_after "${plan[$mode]}" "$command"); then
                echo "UNPROVEN: $command  (.ci/readme-commands.sh $mode does not run it)"
                status=1
                continue
            fi
            if [ "$what" = install+checked ] && [ -z "$checks" ]; then
                echo "UNPROVEN: $command  (.ci/readme-commands.sh install runs it but checks nothing after it)"
                status=1
                continue
            fi
            what="run by .ci/readme-commands.sh $mode in: $(printf '"%s" ' "${stages[@]}")"
            [ -z "$checks" ] || what+=$'\n'"    then checked: $checks"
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
    done < <(extract "${files[@]}")
    if [ "$count" -eq 0 ]; then
        echo "UNPROVEN: no commands found in ${files[*]}"
        status=1
    fi
    links || status=1
    return $status
}

# Every page's links to files of the tree lead to one, and the README links every page of docs/
# it is checked with.
links() {
    local file target status=0 readme=
    for file in "${files[@]}"; do
        [ "$(basename "$file")" = README.md ] && readme=$file
        while IFS= read -r target; do
            target=${target%%#*}
            [ -z "$target" ] || [ -e "$(dirname "$file")/$target" ] || {
                echo "BROKEN LINK: $file: $target"
                status=1
            }
        done < <(grep -o '](\([^)]*\))' "$file" | sed 's/^](\(.*\))$/\1/' | grep -v '^[a-z]*:' || true)
    done
    [ -n "$readme" ] || return $status
    for file in "${files[@]}"; do
        if [[ $file == */docs/*.md ]] && ! grep -qF "](docs/$(basename "$file")" "$readme"; then
            echo "UNLINKED: $file (the README links no docs/$(basename "$file"))"
            status=1
        fi
    done
    return $status
}

# --- Running the commands -------------------------------------------------------------------------
# With dry_run=1 the modes only say what they would run and check (plan), and run nothing.
dry_run=${dry_run:-0}

fail() {
    echo "readme-commands: FAIL: $*" >&2
    exit 1
}

# Runs one README command in this shell (a `cd` stays), timed, in the newcomer's environment;
# $2, where given, is what runs in its place (the command with this run's values filled in).
run_command() {
    if [ "$dry_run" = 1 ]; then
        printf 'run\t%s\n' "$1"
        return
    fi
    local started=$SECONDS run=${2:-$1}
    echo "=== README: $run"
    eval "$run" || fail "\"$run\" ended with status $?"
    echo "--- $run: $((SECONDS - started)) s"
}

# Checks WHAT with the command that follows it, after the README command before it.
verify() {
    local what=$1
    shift
    if [ "$dry_run" = 1 ]; then
        printf 'check\t%s\n' "$what"
        return
    fi
    "$@" || fail "not so: $what"
    echo "--- checked: $what"
}

# Every command of the given disposition (install takes install+checked too), in the pages' order.
commands_of() {
    local kind command what
    while IFS=$'\t' read -r kind command; do
        what=$(disposition "$kind" "$command")
        [ "${what%+checked}" = "$1" ] && printf '%s\n' "$command"
    done < <(extract "${files[@]}")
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

# The checks after the commands, each true when what the command should have done is so.
clone_is_the_tree() {
    [ -x ./run.sh ] && [ "$(git rev-parse HEAD)" = "$(git -C "$origin" rev-parse HEAD)" ]
}
installed_into_usr_local() {
    [ -x /usr/local/bin/periodni-sustav ]
}
package_installed() {
    dpkg-query -W -f '${Package} ${Version} ${Status}\n' periodni-sustav | grep " install ok installed" &&
        [ -x /usr/bin/periodni-sustav ]
}
# manual_page COMMAND TEXT...: COMMAND prints a page that holds each TEXT (a line's start: ^).
manual_page() {
    local page text
    page=$(eval "$1" 2>&1) || { printf '%s\n' "$page"; return 1; }
    shift
    for text; do
        grep -q -- "$text" <<<"$page" || { printf '%s\n' "$page" | head -n 20; return 1; }
    done
}

install_mode() {
    local before='' origin=REPOSITORY
    if [ "$dry_run" != 1 ]; then
        newcomer_environment
        before=$(dpkg-query -W -f '${Package}\n' | sort)
    fi
    mapfile -t commands < <(commands_of install)
    [ ${#commands[@]} -gt 0 ] || fail "no commands to run in ${files[*]}"

    # The README's first step on a bare Debian, said in its text: git, from Debian.
    run_command "sudo apt update && sudo apt install git"
    if [ "$dry_run" != 1 ]; then
        # The repository to clone: the committed tree this runs in, as a repository of its own.
        origin=$work/origin
        git init -q "$origin"
        git --git-dir="$origin/.git" --work-tree="$tree" add -A
        git -C "$origin" -c user.name="Periodni developers" -c user.email=dev@periodni.invalid \
            commit -q -m "The tree under test"
        cd "$work"
    fi

    local command
    for command in "${commands[@]}"; do
        run_command "$command" "${command//REPOSITORY/$origin}"
        case $command in
        "cd periodni-sustav")
            verify "the clone is the repository's tree" clone_is_the_tree
            ;;
        "sudo cmake --install build "*)
            verify "/usr/local/bin/periodni-sustav is installed" installed_into_usr_local
            ;;
        "sudo apt install ./"*)
            verify "the package periodni-sustav is installed, with /usr/bin/periodni-sustav" package_installed
            ;;
        "man periodni-sustav")
            verify "the English manual page" manual_page "$command" "interactive periodic table"
            ;;
        "man -L hr periodni-sustav")
            verify "the Croatian manual page" manual_page "$command" "^IME" \
                "interaktivni periodni sustav elemenata"
            ;;
        esac
    done
    [ "$dry_run" = 1 ] && return
    clean_up "$before"
    echo "readme-commands: PASS: the install commands of the README and docs/, in $SECONDS s"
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
    if [ "$dry_run" != 1 ]; then
        newcomer_environment
        cd "$tree"
        [ -d build/bench ] || fail "no build/bench: run ./test.sh first"
    fi
    local command
    while IFS= read -r command; do
        # Briefly: the fewest runs each benchmark accepts (their last option wins).
        case $command in
        bench/startup.py*) run_command "$command" "$command --runs 1" ;;
        bench/copies_memory.py*) run_command "$command" "$command --copies 2 --rounds 1" ;;
        bench/about_cycles.py*) run_command "$command" "$command --cycles 2" ;;
        *) run_command "$command" ;;
        esac
    done < <(commands_of bench)
    [ "$dry_run" = 1 ] && return
    rm -rf "$work"
    echo "readme-commands: PASS: the benchmark commands of the README and docs/, in $SECONDS s"
}

# The pages named after $1 ($2 on for plan), or README.md and docs/*.md.
files=()
case ${1:-} in
list | check | plan)
    mode=$1
    shift
    if [ "$mode" = plan ]; then
        plan_of=${1:-}
        shift || true
    fi
    for file; do
        [[ $file == /* ]] || file=$caller/$file
        files+=("$file")
    done
    [ ${#files[@]} -gt 0 ] || mapfile -t files < <(pages)
    case $mode:${plan_of:-} in
    list:) extract "${files[@]}" ;;
    check:) check ;;
    plan:install) dry_run=1 install_mode ;;
    plan:bench) dry_run=1 bench_mode ;;
    *)
        echo "usage: $0 plan install|bench [PAGE...]" >&2
        exit 2
        ;;
    esac
    ;;
install | bench)
    mapfile -t files < <(pages)
    if [ "$1" = install ]; then install_mode; else bench_mode; fi
    ;;
*)
    echo "usage: $0 list|check [PAGE...] | plan install|bench [PAGE...] | install | bench" >&2
    exit 2
    ;;
esac
