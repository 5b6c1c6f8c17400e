#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The MSI under Wine, as a school's deployment tool uses it, every step silent (/qn): an older
# version installs for the whole machine, the current one replaces it (one uninstall entry, the
# older one's files gone), the installed program starts and ends, installing the older one again
# is refused, and uninstalling leaves nothing of the program behind. A folder given as INSTALLDIR
# is kept by an upgrade and emptied by the uninstall. On a machine with the installer's copy
# (the .exe) the MSI refuses to install (1603), and the installer refuses beside the MSI's (6):
# one copy, one entry, whichever package came first.
#
#   msi_test.sh <build folder> <work folder> <version>   (on an X display with a window manager)
set -euo pipefail
build=$1
work=$2
version=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=/dev/null
source "$build/wine-env.sh"
unset WINEPATH # the installed program runs on the DLLs it carries
wine=$PERIODNI_WINE

# shellcheck source=tests/wine/checks.sh
source "$(dirname "$0")/checks.sh"
value_of() { # value_of <key> <name>: the value's type and data, as reg prints them
    "$wine" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *//p"
}
# The uninstall entries named after the program, for all users and for this user.
entries() {
    local root
    for root in HKLM HKCU; do
        "$wine" reg query "$root\Software\Microsoft\Windows\CurrentVersion\Uninstall" /s 2>/dev/null
    done | tr -d '\r' | grep -c 'DisplayName *REG_SZ *Periodni sustav elemenata$' || true
}
drive_listing() {
    (cd "$WINEPREFIX/drive_c" && find . -path '*/Temp' -prune -o -print | LC_ALL=C sort)
}
msiexec() { # msiexec <options...>: its exit code (Wine hands on its low 8 bits)
    local status=0
    "$wine" msiexec "$@" >/dev/null 2>&1 || status=$?
    echo "$status"
}
windows_path() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

rm -rf "$work"
mkdir -p "$work"
# The current version and an older one, the older with a file the current one does not have.
cmake --install "$build" --prefix "$work/stage" --strip >/dev/null
cp -r "$work/stage" "$work/stage-old"
echo "only in the older version" >"$work/stage-old/bin/stara-datoteka.txt"
make_msi() { # make_msi <stage> <version> <file>: prints the product code
    cmake -DSETTINGS="$build/msi-settings.cmake" -DSTAGE="$1" -DVERSION="$2" -DOUTPUT="$3" \
        -P "$source_dir/packaging/windows/make-msi.cmake" | sed -n 's/.*product code \({.*}\).*/\1/p'
}
new_code=$(make_msi "$work/stage" "$version" "$work/new.msi")
old_code=$(make_msi "$work/stage-old" 0.9.0 "$work/old.msi")
check "wixl made both packages, with different product codes" \
    test -f "$work/new.msi" -a -f "$work/old.msi" -a -n "$new_code" -a "$new_code" != "$old_code"

# What Windows reads from the package: for all users, in Croatian, the Start-menu entry in the
# Programs menu (for a per-machine package, that of all users) with the program's icon.
properties=$(msiinfo export "$work/new.msi" Property | tr -d '\r')
check "the package is for all users (ALLUSERS=1)" grep -qx $'ALLUSERS\t1' <<<"$properties"
check "the package's language is Croatian (1050)" grep -qx $'ProductLanguage\t1050' <<<"$properties"
check "the package's version is $version" grep -qx $'ProductVersion\t'"$version" <<<"$properties"
check "the package's upgrade code is the program's own" \
    grep -qx $'UpgradeCode\t{5D4C516E-E649-4BF3-B1C9-ED550FC25A93}' <<<"$properties"
check "the summary names x64 and Croatian (1050)" \
    grep -qx 'Template: x64;1050' <<<"$(msiinfo suminfo "$work/new.msi")"
shortcut=$(msiinfo export "$work/new.msi" Shortcut | tr -d '\r' | grep '^StartMenuEntry' || true)
check "the Start-menu entry is in the Programs menu, with the program's icon" \
    test "$(cut -f2,3,9 <<<"$shortcut")" = $'ProgramMenuFolder\tPeriodni sustav elemenata\tprogram.ico'

"$wine" wineboot -u >/dev/null 2>&1 || true
program_files="$WINEPREFIX/drive_c/Program Files/Periodni sustav elemenata"
# Wine puts a per-machine package's Programs menu into the user's (Windows: that of all users).
menu_entry="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Periodni sustav elemenata.lnk"
key_of() { echo "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1"; }
# Windows Installer's own cache folder, which a fresh Wine prefix lacks: only what is in it is the
# package's.
mkdir -p "$WINEPREFIX/drive_c/windows/Installer"
# The same for this user's programs folder, where the installer (the .exe) installs per user.
mkdir -p "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Programs"
drive_listing >"$work/before.txt"

check "the older version installs silently (exit code 0)" \
    test "$(msiexec /i "$(windows_path "$work/old.msi")" /qn)" -eq 0
check "the older version is in Program Files" test -f "$program_files/bin/stara-datoteka.txt"
check "the older version's uninstall entry" test "$(value_of "$(key_of "$old_code")" DisplayVersion)" = "REG_SZ    0.9.0"

check "the current version installs silently over it (exit code 0)" \
    test "$(msiexec /i "$(windows_path "$work/new.msi")" /qn)" -eq 0
check "one uninstall entry is left (got $(entries))" test "$(entries)" -eq 1
check "the older version's entry is gone" no_key "$(key_of "$old_code")"
check "the older version's own file is gone" absent "$program_files/bin/stara-datoteka.txt"
for file in COPYING.txt bin/periodni-sustav.exe bin/Qt6Core.dll bin/platforms/qwindows.dll \
    bin/libstdc++-6.dll bin/translations/qtbase_hr.qm bin/qt.conf; do
    check "installed: $file" test -f "$program_files/$file"
done
check "the Start-menu entry" test -f "$menu_entry"
key=$(key_of "$new_code")
check "the entry names the version" test "$(value_of "$key" DisplayVersion)" = "REG_SZ    $version"
check "the entry names the publisher" \
    test "$(value_of "$key" Publisher)" = "REG_SZ    $(sed -n 's/^set(MANUFACTURER \[==\[\(.*\)\]==\])$/\1/p' "$build/msi-settings.cmake")"
check "the entry names where the program is" \
    test "$(value_of "$key" InstallLocation)" = 'REG_SZ    C:\Program Files\Periodni sustav elemenata\'
# (Its icon, ARPPRODUCTICON, Windows shows; Wine writes no DisplayIcon for it.)
check "the entry offers no Modify" test "$(value_of "$key" NoModify)" = "REG_DWORD    0x1"
check "the entry's uninstall command is Windows Installer's" \
    test "$(value_of "$key" UninstallString)" = "REG_EXPAND_SZ    MsiExec.exe /X$new_code"

# The installed program starts, shows its window and ends when it is closed.
"$wine" "$program_files/bin/periodni-sustav.exe" &
program=$!
find_main() { xdotool search --onlyvisible --name '^Periodni sustav elemenata$' >"$work/window"; }
check "the installed program shows its window" wait_for 120 find_main
if [ -s "$work/window" ]; then
    wmctrl -i -c "$(head -1 "$work/window")"
fi
status=0
timeout 60 tail --pid="$program" -f /dev/null || kill "$program" 2>/dev/null || true
wait "$program" || status=$?
check "the installed program ends with status 0 (got $status)" test "$status" -eq 0

# 1603 is Windows Installer's fatal error; Wine's exit code keeps its low 8 bits.
check "installing the older version over the current one is refused (1603)" \
    test "$(msiexec /i "$(windows_path "$work/old.msi")" /qn)" -eq $((1603 & 255))
check "the current version stays" test "$(value_of "$key" DisplayVersion)" = "REG_SZ    $version"

check "the current version uninstalls silently (exit code 0)" \
    test "$(msiexec /x "$(windows_path "$work/new.msi")" /qn)" -eq 0
check "the uninstall entry is gone" no_key "$key"
check "the program's folder is gone" absent "$program_files"
check "the Start-menu entry is gone" absent "$menu_entry"
check "the remembered folder is gone" no_key 'HKLM\Software\Periodni sustav elemenata'
drive_listing >"$work/after.txt"
check "nothing of the program is left on the Windows drive" \
    diff "$work/before.txt" "$work/after.txt"

# A folder of the school's choice (INSTALLDIR): the older version there, the current one over it
# without naming it again, then /x without naming it: the files come and go there alone.
chosen="$WINEPREFIX/drive_c/Skola/Periodni"
check "INSTALLDIR: the older version installs into the chosen folder (exit code 0)" \
    test "$(msiexec /i "$(windows_path "$work/old.msi")" /qn "INSTALLDIR=C:\Skola\Periodni")" -eq 0
check "INSTALLDIR: ... there" test -f "$chosen/bin/stara-datoteka.txt"
check "INSTALLDIR: ... and not in Program Files" absent "$program_files"
check "INSTALLDIR: the current version upgrades it, the folder not named (exit code 0)" \
    test "$(msiexec /i "$(windows_path "$work/new.msi")" /qn)" -eq 0
check "INSTALLDIR: ... in the same folder" test -f "$chosen/bin/periodni-sustav.exe"
check "INSTALLDIR: ... without the older version's file" absent "$chosen/bin/stara-datoteka.txt"
check "INSTALLDIR: ... and not in Program Files" absent "$program_files"
check "INSTALLDIR: ... one uninstall entry (got $(entries))" test "$(entries)" -eq 1
check "INSTALLDIR: ... which names that folder" \
    test "$(value_of "$key" InstallLocation)" = 'REG_SZ    C:\Skola\Periodni\'
check "INSTALLDIR: /x removes it (exit code 0)" \
    test "$(msiexec /x "$(windows_path "$work/new.msi")" /qn)" -eq 0
check "INSTALLDIR: ... the chosen folder is gone" absent "$chosen"
check "INSTALLDIR: ... and the entry" no_key "$key"
rmdir "$WINEPREFIX/drive_c/Skola" 2>/dev/null || true
drive_listing >"$work/after.txt"
check "INSTALLDIR: nothing of the program is left on the Windows drive" \
    diff "$work/before.txt" "$work/after.txt"

# One copy whichever package installed it: the installer (the .exe) and the MSI, each silent,
# each first.
cpack --config "$build/CPackConfig.cmake" -G NSIS -B "$work/nsis" >"$work/cpack.log" ||
    { cat "$work/cpack.log"; exit 1; }
installer=$(find "$work/nsis" -maxdepth 1 -name 'periodni-sustav-*-win64.exe' | head -1)
installer_status() { # installer_status <options...>: the installer's exit code
    local status=0
    "$wine" "$installer" "$@" >/dev/null 2>&1 || status=$?
    echo "$status"
}
installer_entry='Software\Microsoft\Windows\CurrentVersion\Uninstall\periodni-sustav'
no_installer_entry() { no_key "HKLM\\$installer_entry" && no_key "HKCU\\$installer_entry"; }
remove_installer_copy() { # remove_installer_copy <root key>: its QuietUninstallString
    local quiet
    quiet=$(value_of "$1\\$installer_entry" QuietUninstallString)
    quiet=${quiet#REG_SZ}
    run_registered "${quiet#"${quiet%%[! ]*}"}"
}
user_dir="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Programs/Periodni sustav elemenata"
check "mixed: the MSI installs (exit code 0)" \
    test "$(msiexec /i "$(windows_path "$work/new.msi")" /qn)" -eq 0
for mode in AllUsers CurrentUser; do
    drive_listing >"$work/mixed-before.txt"
    status=$(installer_status "/$mode" /S)
    check "mixed: the installer /$mode beside the MSI's copy ends with 6 (got $status)" \
        test "$status" -eq 6
    check "mixed: ... one uninstall entry (got $(entries))" test "$(entries)" -eq 1
    check "mixed: ... none of the installer's" no_installer_entry
    drive_listing >"$work/mixed-after.txt"
    check "mixed: ... and nothing changed on the drive" \
        diff "$work/mixed-before.txt" "$work/mixed-after.txt"
done
check "mixed: the MSI's copy is complete" test -f "$program_files/bin/periodni-sustav.exe"
check "mixed: the MSI uninstalls (exit code 0)" \
    test "$(msiexec /x "$(windows_path "$work/new.msi")" /qn)" -eq 0

for mode in AllUsers CurrentUser; do
    dir=$program_files root=HKLM
    [ "$mode" = CurrentUser ] && dir=$user_dir root=HKCU
    status=$(installer_status "/$mode" /S)
    check "mixed: the installer /$mode installs first (got $status)" test "$status" -eq 0
    drive_listing >"$work/mixed-before.txt"
    check "mixed: the MSI over the installer's copy /$mode is refused (1603)" \
        test "$(msiexec /i "$(windows_path "$work/new.msi")" /qn)" -eq $((1603 & 255))
    check "mixed: ... one uninstall entry (got $(entries))" test "$(entries)" -eq 1
    drive_listing >"$work/mixed-after.txt"
    check "mixed: ... and nothing changed on the drive" \
        diff "$work/mixed-before.txt" "$work/mixed-after.txt"
    status=0
    remove_installer_copy "$root" >/dev/null 2>&1 || status=$?
    check "mixed: the installer's copy /$mode is removed by its uninstaller (got $status)" \
        test "$status" -eq 0
    check "mixed: ... and its folder is gone" absent "$dir"
done
drive_listing >"$work/after.txt"
check "mixed: nothing of the program is left on the Windows drive" \
    diff "$work/before.txt" "$work/after.txt"

[ "$failures" -eq 0 ]
