#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs from Debian's own packages, on Debian 12 (bookworm) or 13 (trixie), and only what is
# missing, what the program needs:
#   setup-debian.sh run     to build and start it (./run.sh)
#   setup-debian.sh test    to build and run the whole suite as well (./test.sh, CI)
# Uses sudo when not run as root. Every name must exist under the same name on both releases.
set -euo pipefail

# Building and running the program.
run_packages=(
    g++
    cmake
    ninja-build
    qt6-base-dev
    # the platform's native interface, for the window's Wayland toplevel
    qt6-base-private-dev
    # the keyboard layouts behind the menus' Latin letters (libxkbcommon, with its X11 part)
    libxkbcommon-x11-dev
    # the toolkit's own Croatian texts
    qt6-translations-l10n
    # a font metric-compatible with the program's design font
    fonts-liberation2
    # the Debian package (cpack -G DEB): CPack needs file, dpkg-shlibdeps finds its dependencies
    dpkg-dev
    file
)

# Everything else the suite and CI use; one package per line (or a small group), so that
# additions merge easily.
test_packages=(
    # unit and widget tests, benchmarks
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    # the start-up benchmark's first-paint helper (X DAMAGE), found through pkg-config
    pkg-config
    libxcb-damage0-dev
    # the real-window tests: an X server, a window manager and X tools
    xvfb
    openbox
    # a window manager that maximizes fixed-size windows anyway
    fluxbox
    x11-utils
    xdotool
    wmctrl
    # keyboard layouts for the shortcut test (setxkbmap)
    x11-xkb-utils
    # the look under other desktops: GTK's dark theme through Qt's gtk3 platform theme, and a
    # Wayland compositor (headless weston) with Qt's Wayland platform
    qt6-gtk-platformtheme
    gnome-themes-extra
    qt6-wayland
    weston
    # a tiling Wayland compositor, headless, with its virtual keyboard and screen copy tools
    sway
    # a kiosk compositor, headless (it ends without an X server for X clients to start)
    cage
    xwayland
    # a window manager that resizes fixed-size windows when asked
    pekwm
    # a tiling window manager that tiles a fixed-size window when told to
    i3-wm
    # a tiling window manager that tiles every window as it appears
    spectrwm
    wtype
    grim
    # the Wayland test reads and captures pictures with ImageMagick (identify, convert, import)
    imagemagick
    # the font choice under fontconfig set-ups that see only DejaVu, or the URW fonts
    fonts-dejavu-core
    fonts-urw-base35
    # the sanitizer build's run-time libraries, and the tracer for the footprint test
    libasan8
    libubsan1
    strace
    # menu entry and AppStream validators
    desktop-file-utils
    appstream
    # the Debian package's checks: lintian, and hardening-check, which comes with devscripts
    lintian
    devscripts
    # a session bus with the accessibility bus, and Debian's Python bindings for it
    python3
    dbus-daemon
    at-spi2-core
    python3-pyatspi
    # a real screen reader for the accessibility test (its debug file records what it says)
    orca
    # an account for that test's user of its own, which no system file holds
    libnss-wrapper
    # static analysis in CI
    clang-format
    clang-tidy
    cppcheck
)

case ${1:-} in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || {
        echo "Missing: ${missing[*]}; run this as root or install sudo." >&2
        exit 1
    }
    sudo=(sudo)
fi
# Wait for another installation to finish instead of failing on dpkg's lock.
apt=(apt-get -o DPkg::Lock::Timeout=600 -o Acquire::Retries=3 -o Dpkg::Use-Pty=0)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq \
    --no-install-recommends "${missing[@]}"
