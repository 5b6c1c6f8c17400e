#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# clang-format, clang-tidy and cppcheck over our own sources; fails on any finding.
# Usage: scripts/static-analysis.sh <build dir with compile_commands.json>
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

mapfile -t sources < <(git ls-files '*.cpp' '*.h')

echo "== clang-format"
clang-format --dry-run --Werror "${sources[@]}"

echo "== clang-tidy"
# A log of its own for each run, so that two runs or two users never share one.
log=$(mktemp "${TMPDIR:-/tmp}/periodni-clang-tidy.XXXXXX")
trap 'rm -f "$log"' EXIT
# The Wine tests' helpers are built only by the Windows cross build: the host's compilation
# database has no entry for them.
mapfile -t units < <(git ls-files '*.cpp' ':!tests/wine/*')
printf '%s\n' "${units[@]}" |
    xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>/dev/null |
    tee "$log"
if grep -q -E '(warning|error):' "$log"; then
    echo "clang-tidy found problems" >&2
    exit 1
fi

echo "== cppcheck"
includes=()
for dir in model platform platform/gui resources ui tools/picturegen tests/model tests/ui \
    tests/pictures; do
    includes+=(-I "$dir")
done
cppcheck --quiet --std=c++20 --language=c++ --library=qt --library=googletest \
    --enable=warning,performance,portability --inline-suppr --error-exitcode=1 \
    --suppress=missingIncludeSystem "${includes[@]}" \
    model platform resources ui tools tests bench

echo "static analysis: clean"
