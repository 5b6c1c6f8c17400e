#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The private X server of the tests (tests/common/x_server.py) never takes a display that
something else claims, however it claims it, and counts a server as started only where the
display is provably its alone; the shell's start_x_server (tests/x11/x-server.sh) is the same
server, ended with the process it names.

Each row occupies the display the helper would take next, the way another server might, and
starts a private server beside it: that server must be on another display, own it, and have
left the occupant as it was.

The rows occupy displays from ROW_DISPLAYS on, and their servers look from there: the servers of
the tests running beside this one take the lowest free display, and one that has chosen a
display just before a row occupies it would start there anyway (the occupant has no lock to
stop it), unlinking the occupant's socket file or binding its name in this /tmp beside the
occupant in another. Two runs of this test take turns (ROW_LOCK)."""
import fcntl
import os
import socket
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import x_server  # noqa: E402
from polling import poll  # noqa: E402

failures = []
# Far above the displays the other tests' servers take, below the helper's last.
ROW_DISPLAYS = 900
ROW_LOCK = "/tmp/.periodni-x-server-test.lock"
# Other namespaces: root makes them itself (also in a chroot, where a user namespace cannot be
# made); anyone else through a user namespace of their own.
UNSHARE = ("unshare",) if os.geteuid() == 0 else ("unshare", "--map-root-user")


def check(condition, what):
    print(("ok: " if condition else "FAIL: ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


# An occupant: a process that listens on a name (a leading @: an abstract one) and stays until
# its stdin closes. Its own process, as another server would be; `prefix` runs it elsewhere
# (another mount namespace). It says its socket's inode, by which the machine's socket table
# lists it. A name that something else took meanwhile ends it with TAKEN.
TAKEN = 3
OCCUPANT = """
import errno, os, socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
try:
    s.bind("\\0" + sys.argv[1][1:] if sys.argv[1].startswith("@") else sys.argv[1])
except OSError as error:
    sys.exit(3 if error.errno == errno.EADDRINUSE else 1)
s.listen(1)
print("ready", os.fstat(s.fileno()).st_ino, flush=True)
sys.stdin.read()
"""


class Taken(Exception):
    """The display was taken by another server between choosing it and occupying it: the other
    tests of the suite start servers of their own meanwhile."""


def occupy(name, prefix=()):
    occupant = subprocess.Popen([*prefix, sys.executable, "-c", OCCUPANT, name],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    said = occupant.stdout.readline().split()
    if said[:1] != ["ready"]:
        if occupant.wait() == TAKEN:
            raise Taken(name)
        return None
    occupant.inode = int(said[1])
    return occupant


def release(occupant):
    occupant.stdin.close()
    occupant.wait()


def listening(name):
    """The inodes of the sockets that listen on `name` (a path, or @ and an abstract name)."""
    return {inode for flags, inode, socket_name in x_server.unix_sockets()
            if flags & x_server.LISTENING and socket_name == name}


def with_socket_file(number):
    path = f"{x_server.SOCKET_DIR}/X{number}"
    os.makedirs(x_server.SOCKET_DIR, mode=0o1777, exist_ok=True)
    occupant = occupy(path)
    before = os.stat(path).st_ino

    def intact():
        return os.path.exists(path) and os.stat(path).st_ino == before

    def leave():
        release(occupant)
        if os.path.exists(path) and os.stat(path).st_ino == before:
            os.unlink(path)
    return intact, leave


def with_abstract_socket(number):
    # As a server in another /tmp leaves it: only the name shared by the whole machine.
    name = f"@{x_server.SOCKET_DIR}/X{number}"
    occupant = occupy(name)
    return (lambda: occupant.inode in listening(name)), (lambda: release(occupant))


def with_socket_file_elsewhere(number):
    # A server in another mount namespace, without the abstract socket: its socket file and lock
    # are in a /tmp of its own, only its name is seen here.
    path = f"{x_server.SOCKET_DIR}/X{number}"
    prefix = (*UNSHARE, "--mount", "sh", "-c",
              'mount -t tmpfs none /tmp && mkdir -m 1777 /tmp/.X11-unix && exec "$@"', "sh")
    occupant = occupy(path, prefix)
    if occupant is None:
        # unshare makes the new namespace's mounts private, which it cannot where / is no mount
        # point (a chroot, such as a fresh system's): there the row cannot be set up safely.
        return "no private mount namespace here"
    return (lambda: occupant.inode in listening(path)), (lambda: release(occupant))


def with_socket_file_of_another_network(number):
    # A server in another network namespace that shares this /tmp: its socket file is here, and
    # reaches it, but this machine's socket table does not list it.
    path = f"{x_server.SOCKET_DIR}/X{number}"
    os.makedirs(x_server.SOCKET_DIR, mode=0o1777, exist_ok=True)
    occupant = occupy(path, (*UNSHARE, "--net"))
    if occupant is None:
        return None
    before = os.stat(path).st_ino

    def leave():
        release(occupant)
        if os.path.exists(path) and os.stat(path).st_ino == before:
            os.unlink(path)
    return (lambda: os.path.exists(path) and os.stat(path).st_ino == before), leave


def with_lock_file(number):
    # A server that has taken its lock and has no socket yet.
    path = x_server.lock_file(number)
    try:
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
    except FileExistsError:
        raise Taken(path) from None
    os.write(fd, b"%10d\n" % os.getpid())
    os.close(fd)
    return (lambda: os.path.exists(path)), (lambda: os.unlink(path))


def occupied_rows():
    for what, occupation in (("a listening socket file and no lock", with_socket_file),
                             ("an abstract socket alone", with_abstract_socket),
                             ("a socket file in another mount namespace", with_socket_file_elsewhere),
                             ("a socket file of another network namespace",
                              with_socket_file_of_another_network),
                             ("a lock file alone", with_lock_file)):
        for _ in range(20):
            number = x_server.free(ROW_DISPLAYS)
            try:
                occupied = occupation(number)
                break
            except Taken:
                continue
        else:
            check(False, f"{what}: no display stayed free long enough to occupy it")
            continue
        if occupied is None:
            check(False, f"{what}: could not be set up (unshare)")
            continue
        if isinstance(occupied, str):
            print(f"skipped: {what}: {occupied}", flush=True)
            continue
        intact, leave = occupied
        try:
            check(number in x_server.displays_in_use(), f"{what}: :{number} counts as in use")
            server, display = x_server.start(first=number)
            try:
                check(display != f":{number}", f"{what}: the server is not on :{number} ({display})")
                check(x_server.owns(int(display[1:]), server.pid), f"{what}: it owns {display}")
                check(intact(), f"{what}: the occupant of :{number} is as it was")
            finally:
                x_server.stop(server)
        finally:
            leave()


# A display the test process itself holds, as a server would: its lock, its socket file, its
# abstract socket; `abstract` says who holds the abstract one.
def fake_display(number, abstract):
    lock = x_server.lock_file(number)
    try:
        fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
    except FileExistsError:
        raise Taken(lock) from None
    os.write(fd, b"%10d\n" % os.getpid())
    os.close(fd)
    path = f"{x_server.SOCKET_DIR}/X{number}"
    held = []
    occupant = None
    bound = False
    try:
        own = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        held.append(own)
        own.bind(path)
        bound = True
        own.listen(1)
        if abstract == "ours":
            mine = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            held.append(mine)
            mine.bind(f"\0{path}")
            mine.listen(1)
        occupant = occupy(f"@{path}") if abstract == "another's" else None
    except (OSError, Taken):
        # Another server came between: the lock is ours, what it made is not.
        for s in held:
            s.close()
        if bound:
            os.unlink(path)
        os.unlink(lock)
        raise Taken(path) from None

    def leave():
        for s in held:
            s.close()
        os.unlink(path)
        os.unlink(lock)
        if occupant:
            release(occupant)
    return leave


def proof_rows():
    # (what, who holds the abstract socket, whether the test process owns the display)
    for what, abstract, expected in (("lock and both sockets its own", "ours", True),
                                     ("no abstract socket, which anyone could take", None, False),
                                     ("the abstract socket another's", "another's", False)):
        for _ in range(20):
            number = x_server.free(ROW_DISPLAYS)
            try:
                leave = fake_display(number, abstract)
                break
            except Taken:
                continue
        else:
            check(False, f"{what}: no display stayed free long enough to hold it")
            continue
        try:
            check(x_server.owns(number, os.getpid()) == expected,
                  f"{what}: owns() says {expected}")
            shared = abstract == "another's"
            check(x_server.foreign(number, os.getpid()) == shared, f"{what}: foreign() says {shared}")
        finally:
            leave()

    server, display = x_server.start()
    try:
        number = int(display[1:])
        check(x_server.owns(number, server.pid), f"a started server owns {display}")
        check(not x_server.owns(number, os.getpid()), f"another process does not own {display}")
        check(x_server.answers(display), f"the server on {display} answers")
    finally:
        x_server.stop(server)
    check(released(number, server.pid), f"the stopped server left :{number}")


def shell_row():
    """start_x_server: DISPLAY is set, the server answers and is owned, and ending $xvfb ends it."""
    script = os.path.join(HERE, "x-server.sh")
    with tempfile.TemporaryDirectory() as folder:
        said = os.path.join(folder, "said")
        subprocess.run(["bash", "-c", f'set -euo pipefail; source "{script}"; start_x_server; '
                        f'echo "$DISPLAY $xvfb $(cat /proc/$xvfb/task/$xvfb/children)" >"{said}"; '
                        'xprop -root -len 0 >/dev/null; kill "$xvfb"; wait "$xvfb"'],
                       check=False, timeout=300)
        words = open(said).read().split() if os.path.exists(said) else []
    if not check(len(words) == 3, f"start_x_server named its display, helper and server: {words}"):
        return
    display, server = words[0], int(words[2])
    check(poll(lambda: not os.path.exists(f"/proc/{server}"), 10),
          f"ending $xvfb ended the server on {display}")
    check(released(int(display[1:]), server), f"nothing of it answers on {display} after")


def lock_holder(number):
    try:
        with open(x_server.lock_file(number)) as lock:
            return int(lock.read().strip())
    except (OSError, ValueError):
        return None


def released(number, pid):
    """Whether the ended server `pid` left display `number`: no lock names it, and whatever
    answers there is a server that has locked it since (another test's, which takes the lowest
    free display at once)."""
    if lock_holder(number) == pid:
        return False
    return not x_server.answers(f":{number}") or lock_holder(number) not in (None, pid)


def row_turn():
    """The rows' turn: a lock on ROW_LOCK, held while the descriptor returned is open. The file is
    only read, so that the runs of every user share it, whoever made it."""
    while True:
        try:
            fd = os.open(ROW_LOCK, os.O_RDONLY)
        except FileNotFoundError:
            try:
                fd = os.open(ROW_LOCK, os.O_RDONLY | os.O_CREAT | os.O_EXCL, 0o444)
            except FileExistsError:  # made by another run meanwhile
                continue
        fcntl.flock(fd, fcntl.LOCK_EX)
        return fd


with os.fdopen(row_turn()):
    occupied_rows()
    proof_rows()
    shell_row()
if failures:
    print(f"FAIL: {len(failures)} checks")
    sys.exit(1)
print("PASS: the private X server's display is provably its own")
