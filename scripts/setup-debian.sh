#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing the program needs on Debian 12, from Debian's own
# packages, and only what is missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build qt6-base-dev
    # the toolkit's own Croatian texts, and a font metric-compatible with the program's design font
    qt6-translations-l10n fonts-liberation2
    # tests and benchmarks
    libgtest-dev libbenchmark-dev
    # the real-window tests: an X server, a window manager and X tools
    xvfb openbox x11-utils xdotool wmctrl
    # the sanitizer build's run-time libraries (GCC 12), and the tracer for the footprint test
    libasan8 libubsan1 strace
    # the desktop tests: menu entry and AppStream validators, the Debian package's dependency
    # scan, and a session bus with the accessibility bus and Debian's Python bindings for it
    desktop-file-utils appstream dpkg-dev dbus-daemon at-spi2-core python3-pyatspi
    # static analysis in CI
    clang-format clang-tidy cppcheck
    # the start-up benchmark's first-paint helper (X DAMAGE)
    libxcb-damage0-dev
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
