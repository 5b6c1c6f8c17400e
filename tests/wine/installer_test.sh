#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer round trip under Wine: CPack's installer installs silently (/S) for this user
# alone (no administrator: into %LOCALAPPDATA%\Programs, this user's Start menu and uninstall
# entry), the installed program starts and ends, and its uninstaller takes everything away again.
#
#   installer_test.sh <build folder> <work folder>        (on an X display with a window manager)
set -euo pipefail
build=$1
work=$2
# shellcheck source=/dev/null
source "$build/wine-env.sh"
unset WINEPATH # the installed program runs on the DLLs it carries
wine=$PERIODNI_WINE

failures=0
check() { # check <what> <command...>
    local what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
wait_for() { # wait_for <seconds> <command...>: Wine works at its own pace; ask until it is so
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 5))); do "$@" && return 0; sleep 0.2; done
    "$@"
}
absent() { [ ! -e "$1" ]; }
no_key() { ! "$wine" reg query "$1" >/dev/null 2>&1; }
has_key() { "$wine" reg query "$1" >/dev/null 2>&1; }
# Everything in the Windows drive but the temporary folders, where Windows programs come and go.
drive_listing() {
    (cd "$WINEPREFIX/drive_c" && find . -path '*/Temp' -prune -o -print | LC_ALL=C sort)
}

rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -G NSIS -B "$work" >"$work/cpack.log" ||
    { cat "$work/cpack.log"; exit 1; }
installer=$(find "$work" -maxdepth 1 -name 'periodni-sustav-*-win64.exe' | head -1)
check "CPack made the installer" test -n "$installer"

"$wine" wineboot -u >/dev/null 2>&1 || true
user="$WINEPREFIX/drive_c/users/$(id -un)"
install_dir="$user/AppData/Local/Programs/Periodni sustav elemenata"
menu="$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Periodni sustav elemenata"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\periodni-sustav'
# This user's programs folder is Windows' own (a fresh Wine prefix lacks it); only what is in it
# is the installer's.
mkdir -p "$user/AppData/Local/Programs"
drive_listing >"$work/before.txt"

"$wine" "$installer" /S
check "the program is installed into this user's programs" \
    wait_for 60 test -f "$install_dir/bin/periodni-sustav.exe"
for file in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/platforms/qwindows.dll COPYING.txt \
    licence/README.txt licence/LGPL-3.0.txt bin/libstdc++-6.dll bin/translations/qtbase_hr.qm \
    bin/qt.conf Deinstalacija.exe; do
    check "installed: $file" test -f "$install_dir/$file"
done
check "a Start-menu entry for the program" test -f "$menu/Periodni sustav elemenata.lnk"
check "a Start-menu entry for the uninstaller" test -f "$menu/Deinstalacija.lnk"
check "this user's uninstall entry" has_key "$uninstall_key"
check "no machine-wide uninstall entry" \
    no_key 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\periodni-sustav'

# The installed program starts, shows its window and ends when it is closed.
"$wine" "$install_dir/bin/periodni-sustav.exe" &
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

# The uninstaller runs from a copy of itself in the temporary folder and returns at once.
"$wine" "$install_dir/Deinstalacija.exe" /S
check "the uninstaller removes the program's folder" wait_for 120 absent "$install_dir"
check "the uninstaller removes the Start-menu entries" wait_for 30 absent "$menu"
check "the uninstaller removes the uninstall entry" wait_for 30 no_key "$uninstall_key"
check "the uninstaller removes the Start-menu setting" \
    no_key 'HKCU\Software\Periodni sustav elemenata\periodni-sustav'
drive_listing >"$work/after.txt"
check "nothing of the program is left on the Windows drive" \
    diff "$work/before.txt" "$work/after.txt"

[ "$failures" -eq 0 ]
