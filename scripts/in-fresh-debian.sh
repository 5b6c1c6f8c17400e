#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a fresh, bare Debian system, the way a container job does in hosted CI, to
# prove that the project's own scripts install everything they need.
#
#   scripts/in-fresh-debian.sh SUITE [--x11] [--copy DIR]... [--share DIR]... -- COMMAND [ARG...]
#
# SUITE is a Debian suite (bookworm, trixie). A minimal system of it (debootstrap's minbase
# variant) is bootstrapped once and kept as a tarball in $PERIODNI_DEBIAN_CACHE (by default
# ${TMPDIR:-/tmp}/periodni-debian); each run unpacks a fresh copy, puts this repository's
# committed tree (HEAD) into /root/periodni-sustav and runs COMMAND there as root with a clean
# environment. --x11 lets the command's windows reach the caller's X server ($DISPLAY, through the host's /tmp/.X11-unix,
# with the caller's X cookie if there is one). --copy puts a copy of the host's folder DIR (e.g. a
# build folder) at the same absolute path into the fresh system. --share puts the host's folder
# DIR itself there (a bind mount, made if missing), so that what the command writes into it stays:
# a cache, or the folder that receives what the command builds.
# The command's exit status is the script's.
#
# /proc, /dev and /sys are mounted in a private mount and PID namespace: nothing is mounted on
# the host, every process the command leaves behind ends with it, and the copy is deleted only
# after checking that nothing under it is mounted. Must run as root. The mirror is
# $PERIODNI_DEBIAN_MIRROR (default http://deb.debian.org/debian).
set -euo pipefail

usage() {
    echo "usage: $0 SUITE [--x11] [--copy DIR]... [--share DIR]... -- COMMAND [ARG...]" >&2
    exit 2
}

# Prints every mount point at or below the folder $1 (in this mount namespace).
mounts_below() {
    local dir
    dir=$(realpath -m "$1")
    # Field 5 of mountinfo is the mount point, with a space escaped as \040.
    awk -v dir="$dir" '{ p = $5; gsub(/\\040/, " ", p) }
        p == dir || index(p, dir "/") == 1 { print p }' /proc/self/mountinfo
}

# True while anything is mounted at or below the folder $1.
mounted_below() {
    [ -n "$(mounts_below "$1")" ]
}

# Unmounts everything at or below $1, the latest mounted first; lazily only when a plain unmount fails.
unmount_below() {
    local target lazy
    for lazy in "" "-l"; do
        mounted_below "$1" || return 0
        mounts_below "$1" | tac | while IFS= read -r target; do
            umount $lazy "$target" 2>/dev/null || true
        done
    done
    ! mounted_below "$1"
}

# Deletes the folder $1, never through a mount: if anything below it stays mounted, leaves it
# alone and says so.
remove_tree() {
    local dir=$1
    [ -e "$dir" ] || return 0
    if ! unmount_below "$dir"; then
        echo "in-fresh-debian: $dir still has mounts below it; NOT deleting it:" >&2
        mounts_below "$dir" >&2
        return 1
    fi
    rm -rf --one-file-system "$dir"
}

# Waits (up to 30 s) until no process has its root directory at or below the folder $1.
wait_for_processes_in() {
    local dir link busy
    dir=$(realpath -m "$1")
    for _ in $(seq 300); do
        busy=
        for link in /proc/[0-9]*/root; do
            case $(readlink "$link" 2>/dev/null) in "$dir" | "$dir"/*) busy=1 && break ;; esac
        done
        [ -z "$busy" ] && return 0
        sleep 0.1
    done
    echo "in-fresh-debian: processes still run in $dir" >&2
}

# --- Inside the private namespaces (the script calls itself this way) ------------------------
if [ "${1:-}" = "--inside" ]; then
    shift
    root=$1 x11=$2 shares=$3
    shift 3
    mount --make-rprivate /
    mount -t proc proc "$root/proc"
    # Shared folders, one a line; unmounted with everything else below the copy when it goes.
    while IFS= read -r share; do
        [ -n "$share" ] || continue
        mkdir -p "$root$share"
        mount --bind "$share" "$root$share"
    done <<<"$shares"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    if [ "$x11" = 1 ]; then
        mkdir -p "$root/tmp/.X11-unix"
        mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    fi
    environment=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root
        LANG=C.UTF-8 "TERM=${TERM:-dumb}")
    if [ "$x11" = 1 ]; then
        environment+=("DISPLAY=$DISPLAY")
        [ -f "$root/root/.Xauthority" ] && environment+=(XAUTHORITY=/root/.Xauthority)
    fi
    [ -n "${CI:-}" ] && environment+=("CI=$CI")
    status=0
    chroot "$root" /usr/bin/env -i "${environment[@]}" \
        /bin/sh -c 'cd /root/periodni-sustav && exec "$@"' sh "$@" || status=$?
    # Reverse order of mounting; the host's cleanup checks again before deleting anything.
    while IFS= read -r share; do
        [ -n "$share" ] && { unmount_below "$root$share" || true; }
    done < <(tac <<<"$shares")
    if [ "$x11" = 1 ]; then unmount_below "$root/tmp/.X11-unix" || true; fi
    unmount_below "$root/dev" || true
    unmount_below "$root/sys" || true
    unmount_below "$root/proc" || true
    exit "$status"
fi

# --- On the host -------------------------------------------------------------------------------
[ $# -ge 1 ] || usage
suite=$1
shift
x11=0
copies=()
shares=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    case $1 in
    --x11) x11=1 ;;
    --copy)
        if [ $# -lt 2 ] || [ ! -d "$2" ]; then usage; fi
        copies+=("$(realpath "$2")")
        shift
        ;;
    --share)
        [ $# -ge 2 ] || usage
        mkdir -p "$2"
        shares+=("$(realpath "$2")")
        shift
        ;;
    *) usage ;;
    esac
    shift
done
[ "${1:-}" = "--" ] || usage
shift
[ $# -ge 1 ] || usage
[[ $suite =~ ^[a-z]+$ ]] || usage
[ "$(id -u)" -eq 0 ] || { echo "in-fresh-debian: must run as root" >&2; exit 2; }
if [ "$x11" = 1 ] && { [ -z "${DISPLAY:-}" ] || [ ! -d /tmp/.X11-unix ]; }; then
    echo "in-fresh-debian: --x11 needs DISPLAY and /tmp/.X11-unix" >&2
    exit 2
fi
for tool in debootstrap unshare chroot git tar; do
    command -v "$tool" >/dev/null || { echo "in-fresh-debian: $tool is missing" >&2; exit 2; }
done

repository=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
mirror=${PERIODNI_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=${PERIODNI_DEBIAN_CACHE:-${TMPDIR:-/tmp}/periodni-debian}
mkdir -p "$cache"
tarball=$cache/$suite.tar

work=
child=
cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    if [ -n "$child" ] && kill -0 "$child" 2>/dev/null; then
        # unshare ignores SIGTERM while it waits; killing it kills the namespace's first process,
        # and with it every process inside.
        echo "in-fresh-debian: interrupted; ending the command" >&2
        kill -KILL "$child" 2>/dev/null || true
        wait "$child" 2>/dev/null || true
    fi
    [ -n "$work" ] && wait_for_processes_in "$work"
    if [ -n "$work" ]; then
        remove_tree "$work" || status=1
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Bootstrap once; whoever holds the lock builds the tarball, everyone else waits for it.
exec {lock}>"$cache/$suite.lock"
flock "$lock"
if [ ! -s "$tarball" ]; then
    work=$(mktemp -d "$cache/bootstrap-$suite.XXXXXX")
    echo "in-fresh-debian: bootstrapping a minimal Debian $suite from $mirror (once)" >&2
    # In a private mount namespace, so that what debootstrap mounts never shows on the host.
    unshare --mount --propagation private -- debootstrap --variant=minbase "$suite" "$work/root" \
        "$mirror" >"$work/debootstrap.log" 2>&1 || {
        tail -n 30 "$work/debootstrap.log" >&2
        exit 1
    }
    # A bare system as a container image of the release has it: the release, its updates and
    # its security updates; no downloaded lists or packages.
    case $suite in
    bookworm | trixie | forky)
        security=${PERIODNI_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
        printf '%s\n' "deb $mirror $suite main" "deb $mirror $suite-updates main" \
            "deb $security $suite-security main" >"$work/root/etc/apt/sources.list"
        ;;
    esac
    unmount_below "$work/root"
    find "$work/root/var/cache/apt/archives" "$work/root/var/lib/apt/lists" -maxdepth 1 -type f \
        ! -name lock -delete
    tar -C "$work/root" --numeric-owner -cf "$work/root.tar" .
    mv "$work/root.tar" "$tarball"
    remove_tree "$work"
    work=
fi
flock -u "$lock"
exec {lock}>&-

# A copy left by a run that was killed outright: nothing holds its lock any more (a running copy's
# processes inherit the lock), so it can go.
for stale in "$cache"/run-*/; do
    [ -f "$stale/lock" ] || continue
    exec {stale_lock}<"$stale/lock"
    if flock -n "$stale_lock"; then
        echo "in-fresh-debian: removing ${stale%/}, left by an earlier run" >&2
        remove_tree "${stale%/}" || true
    fi
    exec {stale_lock}<&-
done

work=$(mktemp -d "$cache/run-$suite.XXXXXX")
# Locked before it gets its name, so no other run ever sees it unlocked.
exec {run_lock}>"$work/lock.new"
flock "$run_lock"
mv "$work/lock.new" "$work/lock"
root=$work/root
mkdir "$root"
tar -C "$root" --numeric-owner -xpf "$tarball"
mkdir -p "$root/root/periodni-sustav"
git -C "$repository" archive --format=tar HEAD | tar -C "$root/root/periodni-sustav" -xf -
for copy in "${copies[@]}"; do
    mkdir -p "$root$copy"
    tar -C "$copy" -cf - . | tar -C "$root$copy" -xpf -
done
cp --remove-destination /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# The caller's X cookie, for a display that asks for one.
if [ "$x11" = 1 ] && [ -r "${XAUTHORITY:-$HOME/.Xauthority}" ]; then
    cp "${XAUTHORITY:-$HOME/.Xauthority}" "$root/root/.Xauthority"
fi

# The child runs in the background, so that the traps above run as soon as a signal comes, with
# the caller's standard input.
unshare --mount --pid --fork --kill-child --propagation private -- \
    bash "$(realpath "$0")" --inside "$root" "$x11" "$(printf '%s\n' "${shares[@]}")" "$@" <&0 &
child=$!
status=0
wait "$child" || status=$?
child=
exit "$status"
