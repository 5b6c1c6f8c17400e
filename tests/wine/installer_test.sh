#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer round trips under Wine, each silent (/S): for this user alone (/CurrentUser:
# %LOCALAPPDATA%\Programs, this user's Start menu and uninstall entry) and for all users
# (/AllUsers: Program Files, the all-users Start menu, HKLM). The installed program starts and
# ends; the registered QuietUninstallString takes everything away before it returns, with exit
# code 0, and so does Deinstalacija.exe /S started directly; while the program runs, installing
# over it and uninstalling it end with 3 and leave it complete. One mode over the other:
# installing for all users removes this user's own copy first; installing per user beside a copy
# for all users ends with 5 and changes nothing. An older version over a newer one ends with 7
# and changes nothing.
#
#   installer_test.sh <build folder> <work folder> <version> <developer> <windres>
#                                                  (on an X display with a window manager)
#
# PERIODNI_TEST_INSTALLER names an installer made earlier to test instead of one made here
# with CPack (tests/wine/in-fresh-debian.sh tests the packages made on another system so).
set -euo pipefail
build=$1
work=$2
version=$3
developer=$4
windres=$5
# shellcheck source=/dev/null
source "$build/wine-env.sh"
unset WINEPATH # the installed program runs on the DLLs it carries
wine=$PERIODNI_WINE

# shellcheck source=tests/wine/checks.sh
source "$(dirname "$0")/checks.sh"
has_key() { "$wine" reg query "$1" >/dev/null 2>&1; }
# Everything in the Windows drive but the temporary folders, where Windows programs come and go.
drive_listing() {
    (cd "$WINEPREFIX/drive_c" && find . -path '*/Temp' -prune -o -print | LC_ALL=C sort)
}

rm -rf "$work"
mkdir -p "$work"
if [ -n "${PERIODNI_TEST_INSTALLER:-}" ]; then
    cp "$PERIODNI_TEST_INSTALLER" "$work/"
else
    cpack --config "$build/CPackConfig.cmake" -G NSIS -B "$work" >"$work/cpack.log" ||
        { cat "$work/cpack.log"; exit 1; }
fi
installer=$(find "$work" -maxdepth 1 -name 'periodni-sustav-*-win64.exe' | head -1)
check "CPack made the installer" test -n "$installer"
# Its version details, in Croatian (windres reads them back).
"$windres" -i "$installer" -O rc >"$work/installer.rc" 2>/dev/null || true
check "the installer's version details are Croatian" grep -qi 'BLOCK "041a04b0"' "$work/installer.rc"
check "... with the version" grep -qF "VALUE \"ProductVersion\", \"$version\"" "$work/installer.rc"
check "... and the developer" grep -qF "VALUE \"CompanyName\", \"$developer\"" "$work/installer.rc"
# The same details are the uninstaller's, which the installer writes from itself.
check "... and a description that fits the uninstaller too" \
    grep -qF 'VALUE "FileDescription", "Instalacija i deinstalacija programa Periodni sustav elemenata"' \
    "$work/installer.rc"
# What Windows reads from its manifest: sharp text at every scale (without it Windows enlarges a
# blurred bitmap of the wizard), and no request for elevation (a pupil's account has none).
manifest=$(grep -a -o '<assembly.*</assembly>' "$installer" | head -1)
check "the installer's manifest says it is DPI aware" \
    grep -q '<dpiAware[^>]*>true</dpiAware>' <<<"$manifest"
check "... and asks for no elevation" \
    grep -q '<requestedExecutionLevel level="asInvoker"' <<<"$manifest"

"$wine" wineboot -u >/dev/null 2>&1 || true
user="$WINEPREFIX/drive_c/users/$(id -un)"
entry='Software\Microsoft\Windows\CurrentVersion\Uninstall\periodni-sustav'
# The Windows style plugin of the build's Qt (since Qt 6.8 qmodernwindowsstyle.dll).
style=$(cd "$build"/qt/*/plugins && ls styles/*.dll)
files=(bin/periodni-sustav.exe bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll
    bin/platforms/qwindows.dll "bin/$style" bin/libstdc++-6.dll
    bin/libgcc_s_seh-1.dll bin/libwinpthread-1.dll bin/translations/qtbase_hr.qm bin/qt.conf
    COPYING.txt licence/README.txt licence/LGPL-3.0.txt Deinstalacija.exe deinstalacija-nsis.exe)
# This user's programs folder is Windows' own (a fresh Wine prefix lacks it); only what is in it
# is the installer's.
mkdir -p "$user/AppData/Local/Programs"
drive_listing >"$work/before.txt"

value() { # value <key> <name>: "TYPE data" as reg query shows it
    "$wine" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$2 *\(REG_[A-Z_]*\) *\(.*\)\$/\1 \2/p"
}
complete() { # complete <folder>: every file of the program is there
    local file
    for file in "${files[@]}"; do [ -f "$1/$file" ] || { echo "missing $1/$file"; return 1; }; done
}
find_main() { xdotool search --onlyvisible --name '^Periodni sustav elemenata$' >"$work/window"; }
program=
start_program() { # start_program <folder>
    "$wine" "$1/bin/periodni-sustav.exe" &
    program=$!
    check "$mode: the installed program shows its window" wait_for 120 find_main
}
end_program() {
    if [ -s "$work/window" ]; then
        wmctrl -i -c "$(head -1 "$work/window")"
    fi
    local status=0
    timeout 60 tail --pid="$program" -f /dev/null || kill "$program" 2>/dev/null || true
    wait "$program" || status=$?
    check "$mode: the installed program ends with status 0 (got $status)" test "$status" -eq 0
}

# Started over an installed copy and cancelled on its first page (Escape, then Yes to "are you
# sure?"), the wizard changes nothing.
wizards() { # wizards <count>: that many of the installer's windows are shown
    [ "$(xdotool search --onlyvisible --name '^Instalacija programa Periodni sustav elemenata$' |
        wc -l)" -ge "$1" ]
}
cancel_wizard() { # cancel_wizard <folder>
    drive_listing >"$work/cancel-before.txt"
    "$wine" "$installer" "/$mode" &
    local wizard=$! status=0 window
    check "$mode: the wizard shows its first page" wait_for 60 wizards 1
    window=$(xdotool search --onlyvisible --name '^Instalacija programa Periodni sustav elemenata$' |
        head -1)
    xdotool windowactivate --sync "$window" key Escape 2>/dev/null || true
    check "$mode: cancelling asks to be sure" wait_for 30 wizards 2
    xdotool key Return
    timeout 60 tail --pid="$wizard" -f /dev/null || kill "$wizard" 2>/dev/null || true
    wait "$wizard" || status=$?
    check "$mode: the cancelled wizard ends with 1 (got $status)" test "$status" -eq 1
    check "$mode: ... and leaves the installed program complete" complete "$1"
    drive_listing >"$work/cancel-after.txt"
    check "$mode: ... and nothing else on the drive" \
        diff "$work/cancel-before.txt" "$work/cancel-after.txt"
}

size_matches() { # size_matches <"REG_DWORD 0x…"> <KB>: a DWORD within a tenth of the KB
    [[ $1 == "REG_DWORD 0x"* ]] || return 1
    local size=$((${1#REG_DWORD }))
    [ $((size * 10)) -ge $(($2 * 9)) ] && [ $((size * 10)) -le $(($2 * 11)) ]
}

round_trip() { # round_trip <mode> <root key> <other root key> <folder> <Start menu folder>
    mode=$1
    local root=$2 other=$3 dir=$4 menu=$5 status
    status=0
    "$wine" "$installer" "/$mode" /S || status=$?
    check "$mode: the installer ends with 0 (got $status)" test "$status" -eq 0
    check "$mode: every file is installed in $dir" complete "$dir"
    check "$mode: a Start-menu entry for the program" test -f "$menu/Periodni sustav elemenata.lnk"
    check "$mode: a Start-menu entry for the uninstaller" test -f "$menu/Deinstalacija.lnk"
    check "$mode: the uninstall entry in $root" has_key "$root\\$entry"
    check "$mode: none in $other" no_key "$other\\$entry"
    local windows_dir
    windows_dir=$("$wine" winepath -w "$dir" 2>/dev/null | tr -d '\r')
    check "$mode: InstallLocation" test "$(value "$root\\$entry" InstallLocation)" = "REG_SZ $windows_dir"
    check "$mode: DisplayVersion" test "$(value "$root\\$entry" DisplayVersion)" = "REG_SZ $version"
    check "$mode: Publisher is the developer" \
        test "$(value "$root\\$entry" Publisher)" = "REG_SZ $developer"
    check "$mode: DisplayIcon is the program" \
        test "$(value "$root\\$entry" DisplayIcon)" = "REG_SZ $windows_dir\\bin\\periodni-sustav.exe"
    check "$mode: NoModify is DWORD 1" test "$(value "$root\\$entry" NoModify)" = "REG_DWORD 0x1"
    check "$mode: NoRepair is DWORD 1" test "$(value "$root\\$entry" NoRepair)" = "REG_DWORD 0x1"
    # EstimatedSize in KB: the installed folder's size, within a tenth.
    local size kb
    size=$(value "$root\\$entry" EstimatedSize)
    kb=$(du -sk --apparent-size "$dir" 2>/dev/null | cut -f1) || kb=0
    check "$mode: EstimatedSize is a DWORD of the folder's KB ($size, du $kb)" \
        size_matches "$size" "$kb"
    local quiet
    quiet=$(value "$root\\$entry" QuietUninstallString)
    check "$mode: a QuietUninstallString" test -n "$quiet"
    quiet=${quiet#REG_SZ }
    "$windres" -i "$dir/Deinstalacija.exe" -O rc >"$work/starter.rc" 2>/dev/null || true
    check "$mode: Deinstalacija.exe says what it is" \
        grep -qF 'VALUE "FileDescription", "Deinstalacija programa Periodni sustav elemenata"' \
        "$work/starter.rc"

    # While the program runs, neither an installation over it nor the uninstaller succeeds,
    # and the installed program stays complete.
    start_program "$dir"
    status=0
    "$wine" "$installer" "/$mode" /S || status=$?
    check "$mode: installing over the running program ends with 3 (got $status)" test "$status" -eq 3
    check "$mode: ... and leaves it complete" complete "$dir"
    status=0
    run_registered "$quiet" || status=$?
    check "$mode: uninstalling the running program ends with 3 (got $status)" test "$status" -eq 3
    check "$mode: ... and leaves it complete" complete "$dir"
    check "$mode: ... and its uninstall entry" has_key "$root\\$entry"
    status=0
    "$wine" "$dir/Deinstalacija.exe" /S || status=$?
    check "$mode: Deinstalacija.exe /S, started directly, ends with 3 too (got $status)" \
        test "$status" -eq 3
    check "$mode: ... and leaves it complete" complete "$dir"
    end_program

    # Upgrading (here: the same version again) over the closed program.
    status=0
    "$wine" "$installer" "/$mode" /S || status=$?
    check "$mode: installing over it again ends with 0 (got $status)" test "$status" -eq 0
    check "$mode: ... and leaves it complete" complete "$dir"

    [ "$mode" = CurrentUser ] && cancel_wizard "$dir"

    # The silent uninstall has done everything when it returns: for this user Deinstalacija.exe
    # started directly, for all users the registered command line.
    local how=QuietUninstallString
    status=0
    if [ "$mode" = CurrentUser ]; then
        how="Deinstalacija.exe /S"
        "$wine" "$dir/Deinstalacija.exe" /S || status=$?
    else
        run_registered "$quiet" || status=$?
    fi
    check "$mode: $how ends with 0 (got $status)" test "$status" -eq 0
    if [ "$mode" = CurrentUser ]; then
        # Deinstalacija.exe runs while the uninstaller removes the folder: Windows lets the
        # uninstaller move its file away, Wine does not ("sharing violation"), so under Wine
        # that file alone stays in the folder.
        check "$mode: ... and of the program's folder at most Deinstalacija.exe is left" \
            test "$(cd "$dir" 2>/dev/null && find . -mindepth 1)" = "" -o \
            "$(cd "$dir" && find . -mindepth 1)" = ./Deinstalacija.exe
        rm -f "$dir/Deinstalacija.exe"
        rmdir "$dir" 2>/dev/null || true
    fi
    check "$mode: ... and the program's folder is gone" absent "$dir"
    check "$mode: ... and the Start-menu entries" absent "$menu"
    check "$mode: ... and the uninstall entry" no_key "$root\\$entry"
    check "$mode: ... and no key of ours is left" no_key "$root\\Software\\Periodni sustav elemenata"
}

user_dir="$user/AppData/Local/Programs/Periodni sustav elemenata"
user_menu="$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Periodni sustav elemenata"
all_dir="$WINEPREFIX/drive_c/Program Files/Periodni sustav elemenata"
all_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Periodni sustav elemenata"
round_trip CurrentUser HKCU HKLM "$user_dir" "$user_menu"
round_trip AllUsers HKLM HKCU "$all_dir" "$all_menu"

# One mode over the other, silent: one copy, one Start-menu folder and one uninstall entry.
installed_as() { # installed_as <folder> <Start menu folder> <root key>: a complete copy there
    complete "$1" && [ -f "$2/Periodni sustav elemenata.lnk" ] && [ -f "$2/Deinstalacija.lnk" ] &&
        has_key "$3\\$entry"
}
not_installed_as() { # not_installed_as <folder> <Start menu folder> <root key>: nothing there
    absent "$1" && absent "$2" && no_key "$3\\$entry"
}
mode="per user, then for all users"
status=0
"$wine" "$installer" /CurrentUser /S || status=$?
check "per user first: the installer ends with 0 (got $status)" test "$status" -eq 0
check "... installed for this user" installed_as "$user_dir" "$user_menu" HKCU

# While this user's copy runs, installing for all users can remove it no more than upgrade it.
start_program "$user_dir"
drive_listing >"$work/cross-before.txt"
status=0
"$wine" "$installer" /AllUsers /S || status=$?
check "for all users over the running per-user copy: ends with 3 (got $status)" test "$status" -eq 3
check "... and leaves that copy installed" installed_as "$user_dir" "$user_menu" HKCU
check "... and installs nothing for all users" not_installed_as "$all_dir" "$all_menu" HKLM
drive_listing >"$work/cross-after.txt"
check "... and nothing else on the drive" diff "$work/cross-before.txt" "$work/cross-after.txt"
end_program

status=0
"$wine" "$installer" /AllUsers /S || status=$?
check "for all users over the per-user copy: ends with 0 (got $status)" test "$status" -eq 0
check "... installed for all users" installed_as "$all_dir" "$all_menu" HKLM
check "... and the per-user copy is gone: folder, Start menu, uninstall entry" \
    not_installed_as "$user_dir" "$user_menu" HKCU

drive_listing >"$work/cross-before.txt"
status=0
"$wine" "$installer" /CurrentUser /S || status=$?
check "per user beside the copy for all users: ends with 5 (got $status)" test "$status" -eq 5
check "... and installs nothing for this user" not_installed_as "$user_dir" "$user_menu" HKCU
check "... and leaves the copy for all users installed" installed_as "$all_dir" "$all_menu" HKLM
drive_listing >"$work/cross-after.txt"
check "... and nothing else on the drive" diff "$work/cross-before.txt" "$work/cross-after.txt"

quiet=$(value "HKLM\\$entry" QuietUninstallString)
status=0
run_registered "${quiet#REG_SZ }" || status=$?
check "the copy for all users: its QuietUninstallString ends with 0 (got $status)" \
    test "$status" -eq 0
check "... and it is gone" not_installed_as "$all_dir" "$all_menu" HKLM
check "... and nothing is installed for this user" not_installed_as "$user_dir" "$user_menu" HKCU

# An older version never replaces a newer one: here the current version over 9.9.9 (the same
# files, made with the version 9.9.9), silently, for this user and for all users.
mode="older over newer"
cpack --config "$build/CPackConfig.cmake" -G NSIS -B "$work/newer" -R 9.9.9 \
    -D CPACK_PERIODNI_VERSION4=9.9.9.0 >"$work/cpack-newer.log" ||
    { cat "$work/cpack-newer.log"; exit 1; }
newer=$(find "$work/newer" -maxdepth 1 -name 'periodni-sustav-*-win64.exe' | head -1)
status=0
"$wine" "$newer" /CurrentUser /S || status=$?
check "9.9.9 per user: ends with 0 (got $status)" test "$status" -eq 0
check "... DisplayVersion 9.9.9" test "$(value "HKCU\\$entry" DisplayVersion)" = "REG_SZ 9.9.9"
drive_listing >"$work/down-before.txt"
for over in CurrentUser AllUsers; do
    status=0
    "$wine" "$installer" "/$over" /S || status=$?
    check "$version /$over over 9.9.9 per user: ends with 7 (got $status)" test "$status" -eq 7
    check "... and leaves 9.9.9" test "$(value "HKCU\\$entry" DisplayVersion)" = "REG_SZ 9.9.9"
    check "... and installs nothing for all users" not_installed_as "$all_dir" "$all_menu" HKLM
    drive_listing >"$work/down-after.txt"
    check "... and nothing else on the drive" diff "$work/down-before.txt" "$work/down-after.txt"
done
quiet=$(value "HKCU\\$entry" QuietUninstallString)
status=0
run_registered "${quiet#REG_SZ }" || status=$?
check "9.9.9: its QuietUninstallString ends with 0 (got $status)" test "$status" -eq 0
check "... and it is gone" not_installed_as "$user_dir" "$user_menu" HKCU

drive_listing >"$work/after.txt"
check "nothing of the program is left on the Windows drive" \
    diff "$work/before.txt" "$work/after.txt"

[ "$failures" -eq 0 ]
