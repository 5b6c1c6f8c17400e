#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows packages on Debian 12 from Debian's own packages: installs what is missing
# (MinGW-w64, Wine, NSIS, wixl), builds Qt for Windows from the source of Debian's own qt6-base
# once and keeps it in a cache folder, cross-builds the program and makes build-windows/*.zip and
# the installer build-windows/*.exe with CPack, and the MSI build-windows/*.msi with wixl, and
# their corresponding source build-windows/*-source.tar (the program's tree and Debian's qt6-base
# source package, kept in the cache with the Qt built from it). With --test it then runs the tests
# under Wine.
#
#   scripts/build-windows.sh [--test] [--build-dir DIR] [--jobs N] [--source-url URL]
#
# --source-url (or PERIODNI_SOURCE_URL) names where the source archive will be published; the
# packages' licence\README.txt and the installer's licence page say so (without it, that the
# archive comes with the packages).
# The cache is ${XDG_CACHE_HOME:-$HOME/.cache}/periodni-sustav; PERIODNI_CACHE_DIR overrides it.
# With PERIODNI_SIGN_PKCS12 and PERIODNI_SIGN_PASSWORD (and PERIODNI_SIGN_TIMESTAMP_URL) set, the
# program, the installer and the MSI are signed (packaging/windows/sign.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

run_tests=0
build_dir=build-windows
jobs=$(nproc)
source_url=${PERIODNI_SOURCE_URL:-}
while [ $# -gt 0 ]; do
    case $1 in
        --test) run_tests=1 ;;
        --build-dir) build_dir=$2; shift ;;
        --jobs) jobs=$2; shift ;;
        --source-url) source_url=$2; shift ;;
        *) echo "usage: $0 [--test] [--build-dir DIR] [--jobs N] [--source-url URL]" >&2; exit 2 ;;
    esac
    shift
done
mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd)
cache_dir=${PERIODNI_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/periodni-sustav}
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake
stamp() { echo "[$(date -u +%H:%M:%S)] $*"; }

# 0. The Windows Qt is built from the qt6-base source of the Debian release named by
# PERIODNI_WINDOWS_DEBIAN, by default Debian 13 (trixie), whose Qt 6.8 is a long-term release
# that sends a selection's announcement to UI Automation; its host tools must be of the same Qt.
# On another release the whole build runs in a fresh, bare system of that release
# (scripts/in-fresh-debian.sh, as root, from this repository's committed tree), with the cache
# and the build folder shared into it. Set empty, the host's own Qt source is used.
windows_debian=${PERIODNI_WINDOWS_DEBIAN-trixie}
if [ -n "$windows_debian" ] && [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" != "$windows_debian" ]; then
    stamp "Building in a fresh Debian $windows_debian"
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    if ! command -v debootstrap >/dev/null; then
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
            install -y -qq --no-install-recommends debootstrap >/dev/null
    fi
    mkdir -p "$cache_dir"
    cache_dir=$(cd "$cache_dir" && pwd)
    inner=(env PERIODNI_WINDOWS_DEBIAN="$windows_debian" PERIODNI_CACHE_DIR="$cache_dir")
    shared=(--share "$cache_dir" --share "$build_dir")
    if [ -n "${PERIODNI_SIGN_PKCS12:-}" ]; then
        key=$(realpath "$PERIODNI_SIGN_PKCS12")
        inner+=("PERIODNI_SIGN_PKCS12=$key")
        shared+=(--copy "$(dirname "$key")")
    fi
    for name in PERIODNI_SIGN_PASSWORD PERIODNI_SIGN_TIMESTAMP_URL; do
        [ -n "${!name:-}" ] && inner+=("$name=${!name}")
    done
    arguments=(--build-dir "$build_dir" --jobs "$jobs")
    [ -n "$source_url" ] && arguments+=(--source-url "$source_url")
    [ "$run_tests" -eq 1 ] && arguments+=(--test)
    status=0
    "${sudo[@]}" "$source_dir/scripts/in-fresh-debian.sh" "$windows_debian" "${shared[@]}" -- \
        "${inner[@]}" bash scripts/build-windows.sh "${arguments[@]}" || status=$?
    # What root made there is the user's.
    [ ${#sudo[@]} -eq 0 ] || sudo chown -R "$(id -u):$(id -g)" "$cache_dir" "$build_dir"
    exit "$status"
fi

# 1. What the build needs, from Debian: the cross compiler, Wine for the tests, NSIS for the
# installer, wixl for the MSI (and msitools' msiinfo for its test), osslsigncode to sign (and
# openssl for its test's certificate, 7-Zip to unpack the installer there), Qt's host tools (moc, rcc, uic) that the Windows Qt
# reuses, and dpkg-dev for apt-get source. Wine's preloader reserves Windows' fixed addresses
# before Linux puts anything there; without it a Windows program now and then fails to start
# ("failed to map the shared user data").
packages=(
    g++-mingw-w64-x86-64-posix wine wine64 wine64-preloader nsis wixl msitools osslsigncode
    openssl 7zip dpkg-dev zstd python3
    cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-translations-l10n googletest
    xvfb openbox x11-utils xdotool
)
# What the tests under Wine read and look with, on a bare system.
[ "$run_tests" -eq 1 ] && packages+=(xauth wmctrl imagemagick unzip fonts-liberation2)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    stamp "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
        install -y -qq --no-install-recommends "${missing[@]}" >"$build_dir/apt.log" 2>&1 ||
        { tail -40 "$build_dir/apt.log"; exit 1; }
fi

# 2. Qt for Windows. Debian ships none, but its qt6-base source is the Qt whose host tools are
# installed; built with only what the program uses. The result is kept as a tarball named after
# the Qt version and a digest of the build settings, so a change of either builds it anew.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
qt_upstream=$(dpkg-query -W -f='${source:Upstream-Version}' qt6-base-dev-tools)
qt_at_least() { dpkg --compare-versions "$qt_upstream" ge "$1"; }
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    # Modules the program does not use.
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    # Widgets, dialogs and document formats the program does not use.
    -DFEATURE_graphicsview=OFF -DFEATURE_mdiarea=OFF -DFEATURE_calendarwidget=OFF
    -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_colordialog=OFF
    -DFEATURE_wizard=OFF -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
    # Without OpenGL, the Windows platform plugin must not pick an OpenGL library at run time.
    -DFEATURE_dynamicgl=OFF
    # Debian's source leaves out the bundled tablet (wintab) header; the DirectWrite 3 font
    # database needs Direct2D, which MinGW's headers lack.
    -DFEATURE_tabletevent=OFF -DFEATURE_directwrite3=OFF -DFEATURE_direct2d=OFF
    # Only Qt's bundled copies of these exist for Windows here.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF
)
if qt_at_least 6.8; then
    # Qt 6.8's Windows 11 style draws with QGraphicsDropShadowEffect, so graphics view stays; its
    # DirectWrite font loader needs Direct2D, which this MinGW has.
    kept=()
    for option in "${qt_options[@]}"; do
        case $option in
            -DFEATURE_graphicsview=OFF | -DFEATURE_directwrite3=OFF | -DFEATURE_direct2d=OFF) ;;
            *) kept+=("$option") ;;
        esac
    done
    qt_options=("${kept[@]}" -DFEATURE_direct2d=ON)
fi
# What is kept with the Qt built: the record of the files it was made from (its third-party
# notices come from it), in the form of this edition of qt_licences.py's record.
qt_record=qt-built-files-1
qt_key=$(printf '%s\n' "$qt_version" "${qt_options[@]}" "$qt_record" | cat - "$toolchain" |
    sha256sum | cut -c1-12)
qt_name=qt6-base-${qt_version//[^A-Za-z0-9.]/_}-mingw-w64-$qt_key
qt_tarball=$cache_dir/qt-windows/$qt_name.tar.zst
qt_prefix=$build_dir/qt/$qt_name
# Debian's source package of that Qt (its .dsc, the upstream tarball and Debian's patches), kept
# beside it: the packages' corresponding source.
qt_source_files=$cache_dir/qt-windows/qt6-base-${qt_version//[^A-Za-z0-9.]/_}-source

private_apt() { # private_apt <work folder>: sets apt_private, for apt-get source
    local work=$1
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts"
    # A private source list and package index for apt-get source: deb-src lines for the same
    # Debian mirrors and suites the machine installs from; the system's own lists stay as they are.
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
        'Identifier: Packages' 'Origin: Debian' | sort -u |
        while read -r uri suite component; do
            echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite $component"
        done >"$work/apt/sources.list"
    [ -s "$work/apt/sources.list" ] ||
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $(. /etc/os-release && echo "$VERSION_CODENAME") main" \
            >"$work/apt/sources.list"
    apt_private=(-o "Dir::Etc::SourceList=$work/apt/sources.list"
        -o "Dir::Etc::SourceParts=$work/apt/parts" -o "Dir::State::Lists=$work/apt/lists"
        -o "Dir::Cache=$work/apt/cache" -o "APT::Sandbox::User=$(id -un)")
    apt-get "${apt_private[@]}" update -qq
}
keep_qt_source() { # keep_qt_source <folder with the downloaded source package>
    rm -rf "$qt_source_files.part"
    mkdir -p "$qt_source_files.part"
    find "$1" -maxdepth 1 -type f -name 'qt6-base_*' -exec cp {} "$qt_source_files.part/" \;
    [ -n "$(find "$qt_source_files.part" -name '*.dsc')" ] ||
        { echo "no qt6-base source package in $1" >&2; exit 1; }
    rm -rf "$qt_source_files"
    mv "$qt_source_files.part" "$qt_source_files"
}

if [ ! -f "$qt_tarball" ]; then
    stamp "Building Qt $qt_version for Windows (no $qt_tarball yet)"
    work=$cache_dir/qt-windows/work-$qt_key
    rm -rf "$work"
    mkdir -p "$work/src"
    private_apt "$work"
    (cd "$work/src" && apt-get "${apt_private[@]}" source -qq "qt6-base=$qt_version")
    keep_qt_source "$work/src"
    qt_source=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')

    stamp "Configuring Qt"
    cmake -S "$qt_source" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$work/install/$qt_name" "${qt_options[@]}" >"$work/configure.log" 2>&1 ||
        { tail -40 "$work/configure.log"; exit 1; }
    stamp "Building Qt with $jobs jobs"
    cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" ||
        { grep -B2 -A20 'FAILED' "$work/build.log" | head -80; exit 1; }
    cmake --install "$work/build" >/dev/null
    # Which files of Qt's source each library and plugin was made from, and Qt's attribution
    # files with their licence texts: the packages' notices of the third-party code in Qt.
    python3 "$source_dir/packaging/windows/qt_licences.py" record --source "$qt_source" \
        --build "$work/build" --output "$work/install/$qt_name/attribution"
    tar -C "$work/install" --zstd -cf "$qt_tarball.part" "$qt_name"
    mv "$qt_tarball.part" "$qt_tarball"
    rm -rf "$work"
    stamp "Qt kept in $qt_tarball"
fi
if [ ! -d "$qt_source_files" ]; then
    # A Qt built before its source was kept: the same source package, downloaded only.
    stamp "Downloading the source of Qt $qt_version"
    work=$cache_dir/qt-windows/source-$qt_key
    rm -rf "$work"
    mkdir -p "$work/src"
    private_apt "$work"
    (cd "$work/src" && apt-get "${apt_private[@]}" source --download-only -qq "qt6-base=$qt_version")
    keep_qt_source "$work/src"
    rm -rf "$work"
fi
if [ ! -d "$qt_prefix" ]; then
    rm -rf "$build_dir/qt"
    mkdir -p "$build_dir/qt"
    tar -C "$build_dir/qt" --zstd -xf "$qt_tarball"
    # Qt's Croatian texts, as a Qt installed with its translations has them (the tests load
    # them from there, the packages carry a copy beside the program).
    mkdir -p "$qt_prefix/translations"
    cp /usr/share/qt6/translations/qtbase_hr.qm "$qt_prefix/translations/"
fi

# 3. The program, its tests and the packages.
stamp "Building the program for Windows"
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_PREFIX_PATH="$qt_prefix" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DPERIODNI_WERROR=ON -DPERIODNI_BUILD_BENCHMARKS=OFF \
    -DBUILD_TESTING="$([ "$run_tests" -eq 1 ] && echo ON || echo OFF)" \
    -DPERIODNI_QT_DEBIAN_VERSION="$qt_version" -DPERIODNI_SOURCE_URL="$source_url" \
    -DPERIODNI_QT_DEBIAN_RELEASE="$(. /etc/os-release && echo "$VERSION_ID ($VERSION_CODENAME)")" \
    `# Debian's Qt since 6.8 leaves its plugins' targets out unless asked` \
    -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF \
    `# -O2 as Debian builds: GCC 12 warns falsely about std::vector::insert at -O3` \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
cmake --build "$build_dir" --parallel "$jobs"
stamp "Making the packages"
(cd "$build_dir" && cpack -G ZIP >/dev/null && cpack -G NSIS >/dev/null)
cmake --build "$build_dir" --target msi >/dev/null
# The corresponding source: the program's tree as it was built (the files git knows, with their
# changes; all of it outside git) and Qt's source package.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
source_archive=$build_dir/periodni-sustav-$version-source.tar
stage=$build_dir/source-stage
rm -rf "$stage"
mkdir -p "$stage/periodni-sustav-$version" "$stage/qt6-base"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
        (cd "$source_dir" && xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh) |
        tar -C "$source_dir" --null -T - -cf - | tar -C "$stage/periodni-sustav-$version" -xf -
else
    tar -C "$source_dir" --exclude='./build*' -cf - . | tar -C "$stage/periodni-sustav-$version" -xf -
fi
cp "$qt_source_files"/* "$stage/qt6-base/"
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner -cf "$source_archive.part" .
mv "$source_archive.part" "$source_archive"
rm -rf "$stage"
ls -l "$build_dir"/periodni-sustav-*-win64.zip "$build_dir"/periodni-sustav-*-win64.exe \
    "$build_dir"/periodni-sustav-*-win64.msi "$source_archive"

if [ "$run_tests" -eq 1 ]; then
    stamp "Running the tests under Wine"
    "$source_dir/tests/wine/run-tests.sh" "$build_dir" -j "$jobs"
fi
stamp "Done"
