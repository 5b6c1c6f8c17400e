#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program touches nothing outside itself: traced with strace while a user opens the About
# window, closes it and ends the program through the menu, it must write no file but the
# libraries' own caches, open no network socket and connect to nothing but the X display and
# D-Bus; and that it uses a user bus found in the runtime folder, as D-Bus finds one.
#
# Runs inside with-desktop.sh: footprint_test.sh <installed periodni-sustav>
set -euo pipefail
program=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{home,cache,config,data,state,runtime}
chmod 700 "$work/runtime"
trace=$work/trace

# A private user and session, so that neither the machine's files nor its desktop take part.
# LeakSanitizer cannot work under ptrace; the other tests of a sanitizer build look for leaks.
base_environment=(
    PATH="$PATH" DISPLAY="$DISPLAY" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
    HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
    XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime"
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-}"
)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"

press() {
    xdotool windowactivate --sync "$1"
    xdotool key --clearmodifiers "$2"
}

command -v strace >/dev/null || fail "strace is missing (scripts/setup-debian.sh installs it)"

# One traced session: check_session <name> [VARIABLE=value ...]. With $expect_bus set, the
# program must also have connected to the session bus at that path.
expect_bus=
check_session() {
    local session=$1
    shift
    env -i "${base_environment[@]}" "$@" strace -f -qq -s 4096 -o "$trace" \
        -e trace=%file,socket,connect,bind,execve "$program" &
    pid=$!

    main=$(window "Periodni sustav elemenata") || fail "the main window did not appear"
    press "$main" ctrl+o
    about=$(window "O Programu") || fail "Ctrl+O did not open the About window"
    press "$about" Return # on Okay, which has the focus
    gone "O Programu" || fail "the About window did not close"
    press "$main" ctrl+i
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "Ctrl+I did not end the program"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "exit status $status"

    problems=()

    # Files written, created, renamed or removed, whether or not the call succeeded.
    display=${DISPLAY#:}
    display=${display%%.*}
    allowed_write() {
        case $1 in
        # Qt makes sure the runtime directory exists (mkdir, which finds it there).
        "$work/runtime") return 0 ;;
        # fontconfig refreshes its per-user cache when the system's is out of date.
        "$work/cache/fontconfig" | "$work/cache/fontconfig/"*) return 0 ;;
        esac
        return 1
    }
    writes='^[0-9]+ +((open|openat|openat2)\(.*O_(WRONLY|RDWR|CREAT|TRUNC)|(creat|mkdir|mkdirat|rmdir|unlink|unlinkat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|truncate|mknod|mknodat|chmod|fchmodat|chown|lchown|fchownat|utime|utimes|utimensat|setxattr|lsetxattr|removexattr|lremovexattr)\()'
    while IFS= read -r line; do
        while IFS= read -r path; do
            allowed_write "$path" || problems+=("writes $path: $line")
        done < <(grep -oE '"[^"]*"' <<<"$line" | tr -d '"')
    done < <(grep -E "$writes" "$trace" || true)

    # No network: every socket is a local one.
    while IFS= read -r line; do
        problems+=("network socket: $line")
    done < <(grep -E '^[0-9]+ +socket\(' "$trace" | grep -v 'socket(AF_UNIX,' || true)

    # Local connections only to the X display and to D-Bus.
    allowed_peer() {
        case $1 in
        # the X server, by its abstract or its file socket
        "@/tmp/.X11-unix/X$display" | "/tmp/.X11-unix/X$display") return 0 ;;
        # the session bus given above, the system bus and the accessibility bus
        "$work/runtime/bus" | /run/dbus/system_bus_socket | /var/run/dbus/system_bus_socket) return 0 ;;
        "$work/runtime/at-spi/"*) return 0 ;;
        esac
        return 1
    }
    while IFS= read -r line; do
        peer=$(sed -nE 's/.*sun_path=(@?)"([^"]*)".*/\1\2/p' <<<"$line")
        [ -n "$peer" ] && allowed_peer "$peer" || problems+=("connects: $line")
    done < <(grep -E '^[0-9]+ +connect\(' "$trace" || true)

    # A bound socket is a file or a listening service.
    while IFS= read -r line; do
        problems+=("binds: $line")
    done < <(grep -E '^[0-9]+ +bind\(' "$trace" || true)

    # It starts no other program.
    while IFS= read -r line; do
        problems+=("runs: $line")
    done < <(grep -E '^[0-9]+ +execve\(' "$trace" | tail -n +2 || true)

    if [ -n "$expect_bus" ] && ! grep -E '^[0-9]+ +connect\(.* = 0$' "$trace" |
        grep -qF "sun_path=\"$expect_bus\""; then
        problems+=("never connected to the session bus at $expect_bus")
    fi

    if [ ${#problems[@]} -gt 0 ]; then
        printf '%s\n' "${problems[@]}" >&2
        fail "$session: ${#problems[@]} trace lines outside the program's own business"
    fi
    echo "PASS ($session): $(wc -l <"$trace") traced calls, nothing written or reached outside the program"
}

# With a session bus address that leads nowhere, and with none at all: then libdbus would start a
# bus of its own, a daemon outliving the program, unless the program tells it not to.
check_session "bus unreachable" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/bus"
check_session "no session bus"

# A user's bus that D-Bus finds in the runtime folder without the variable (systemd starts one
# there): the program uses it, so screen readers reach it. A private bus with nothing on it.
cat >"$work/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/runtime/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/>
  </policy>
</busconfig>
EOF
dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile --nosyslog &
bus=$!
trap 'kill $bus 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 200); do
    [ -S "$work/runtime/bus" ] && break
    sleep 0.1
done
[ -S "$work/runtime/bus" ] || fail "the private session bus did not start"
expect_bus="$work/runtime/bus" check_session "user bus in the runtime folder"
