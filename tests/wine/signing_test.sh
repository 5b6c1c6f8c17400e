#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Signing with a certificate made here for the test: with it configured, every program and
# library in the ZIP, the installer (its plug-ins too) and the MSI, the installer itself, the
# uninstaller it writes and Deinstalacija.exe (installed under Wine), and the MSI carry signatures that osslsigncode
# verifies against that certificate; without it, nothing is signed.
#
#   signing_test.sh <build folder> <work folder> <version>
set -euo pipefail
build=$1
work=$2
version=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tests/wine/checks.sh
source "$(dirname "$0")/checks.sh"
# osslsigncode's own report is long; the check's line says what was found.
verified() { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >/dev/null 2>&1; }
unsigned() { ! osslsigncode verify -in "$1" >/dev/null 2>&1; }
# every_file <verified|unsigned> <folder>: each program and library in it (the program, Qt's
# libraries and plugins, the compiler's run-time libraries: nine at least) is so.
every_file() {
    local how=$1 file count=0
    while IFS= read -r -d '' file; do
        "$how" "$file" || { echo "     not $how: ${file#"$2"/}"; return 1; }
        count=$((count + 1))
    done < <(find "$2" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
    [ "$count" -ge 9 ] || { echo "     only $count programs and libraries in $2"; return 1; }
}

rm -rf "$work"
mkdir -p "$work"
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=Periodni sustav test" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/cert.p12" \
    -passout pass:"proba 123"

packages() { # packages <folder> [msi]: the ZIP, the installer and the MSI (or the MSI alone)
    local out=$1
    mkdir -p "$out"
    if [ "${2:-}" != msi ]; then
        cpack --config "$build/CPackConfig.cmake" -G "ZIP;NSIS" -B "$out" >"$out/cpack.log" ||
            { cat "$out/cpack.log"; return 1; }
        (cd "$out" && unzip -q "periodni-sustav-$version-win64.zip")
    fi
    cmake --install "$build" --prefix "$out/stage" --strip >/dev/null
    cmake -DSETTINGS="$build/msi-settings.cmake" -DSTAGE="$out/stage" -DVERSION="$version" \
        -DOUTPUT="$out/periodni-sustav.msi" -P "$source_dir/packaging/windows/make-msi.cmake" >/dev/null
    (cd "$out" && mkdir msi && msiextract -C msi periodni-sustav.msi >/dev/null)
}

PERIODNI_SIGN_PKCS12="$work/cert.p12" PERIODNI_SIGN_PASSWORD="proba 123" packages "$work/signed"
signed=$work/signed
check "the installer is signed" verified "$signed/periodni-sustav-$version-win64.exe"
check "every program and library in the ZIP is signed" \
    every_file verified "$signed/periodni-sustav-$version-win64"
# What the installer carries, as 7-Zip unpacks it: the program's files, Deinstalacija.exe, the
# uninstaller and the NSIS plug-ins that it unpacks and loads while it runs.
mkdir "$signed/unpacked"
"$(command -v 7zz || command -v 7z)" x -o"$signed/unpacked" "$signed/periodni-sustav-$version-win64.exe" >/dev/null
check "every program and library the installer carries is signed" \
    every_file verified "$signed/unpacked"
check "... its plug-ins among them" test -f "$signed/unpacked/\$PLUGINSDIR/System.dll"
check "the MSI is signed" verified "$signed/periodni-sustav.msi"
check "every program and library in the MSI is signed" every_file verified "$signed/msi"
# The uninstaller is written by the installer at install time: installed here (silently, for
# this user, into the work folder), then taken away again by itself.
(
    # shellcheck source=/dev/null
    source "$build/wine-env.sh"
    dir=$("$PERIODNI_WINE" winepath -w "$work/installed" 2>/dev/null | tr -d '\r')
    "$PERIODNI_WINE" "$signed/periodni-sustav-$version-win64.exe" /CurrentUser /S "/D=$dir" &&
        cp "$work/installed/Deinstalacija.exe" "$work/starter.exe" &&
        cp "$work/installed/deinstalacija-nsis.exe" "$work/uninstaller.exe" &&
        "$PERIODNI_WINE" "$work/installed/Deinstalacija.exe" /S
) >"$work/wine.log" 2>&1 || true
check "the uninstaller is signed" verified "$work/uninstaller.exe"
check "Deinstalacija.exe, which starts it, is signed" verified "$work/starter.exe"
check "a signature of another certificate is not taken for it" \
    bash -c "openssl req -x509 -newkey rsa:2048 -days 2 -nodes -subj /CN=other \
        -keyout '$work/other.key' -out '$work/other.pem' 2>/dev/null &&
        ! osslsigncode verify -CAfile '$work/other.pem' -in '$signed/periodni-sustav.msi' >/dev/null 2>&1"

packages "$work/unsigned" msi
check "without a certificate the MSI is unsigned" unsigned "$work/unsigned/periodni-sustav.msi"
check "without a certificate nothing in it is signed" every_file unsigned "$work/unsigned/msi"

[ "$failures" -eq 0 ]
