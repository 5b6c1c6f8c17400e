# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X server (Xvfb) on a display that is provably nobody else's, for the tests and
benchmarks that show the program in real windows.

Xvfb's own choice (-displayfd) looks only at lock files, and takes no lock itself. Where another
server listens without a lock this process can see (one started with -displayfd, one in another
/tmp), Xvfb takes the display anyway, unlinks that server's socket file and answers, on the
abstract socket that X clients try first, the clients meant for the other server. So the display
is chosen here instead: one with no lock file, no socket file and no socket of that name
anywhere on the machine; Xvfb, started on it, takes its lock atomically as X servers do (and
ends where another server got there first); and the server counts as started only once the lock
names it and every socket listening under the display's name is its own. Otherwise it is ended
and the next display tried.

From a shell (tests/x11/x-server.sh):
    x_server.py serve [XVFB OPTION...]   starts the server, prints its display number, and ends
                                         it when told to end (SIGTERM) or ends with it
"""
import os
import signal
import subprocess
import sys

from polling import poll
from processes import stop  # noqa: F401  x_server.stop(server), for the servers started here

# Clear of the displays desktops take (:0, :1 ...).
FIRST_DISPLAY = 20
LAST_DISPLAY = 999
# -noreset: a server that resets when its last client leaves refuses a client that connects
# during the reset (seen on a loaded machine).
SERVER_OPTIONS = ("-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset")
SOCKET_DIR = "/tmp/.X11-unix"
# The flag of a listening socket in /proc/net/unix (__SO_ACCEPTCON).
LISTENING = 0x10000


def lock_file(number):
    return f"/tmp/.X{number}-lock"


def socket_names(number):
    """The names an X server's local sockets take for `number`: the socket file, and the
    abstract socket (shown with a leading @), which is shared by every process on the machine,
    whatever /tmp each one sees."""
    path = f"{SOCKET_DIR}/X{number}"
    return path, "@" + path


def unix_sockets():
    """(flags, inode, name) of every named Unix socket of this machine's network namespace,
    those of processes in other mount namespaces included."""
    sockets = []
    with open("/proc/net/unix") as table:
        next(table)
        for line in table:
            fields = line.split()
            if len(fields) >= 8:
                sockets.append((int(fields[3], 16), int(fields[6]), fields[7]))
    return sockets


def displays_in_use():
    """Every display number that something already claims: a lock file, a socket file, or a
    socket of its name, listening or connected."""
    used = set()
    for name in os.listdir("/tmp"):
        if name.startswith(".X") and name.endswith("-lock") and name[2:-5].isdigit():
            used.add(int(name[2:-5]))
    if os.path.isdir(SOCKET_DIR):
        used |= {int(name[1:]) for name in os.listdir(SOCKET_DIR)
                 if name.startswith("X") and name[1:].isdigit()}
    for _, _, name in unix_sockets():
        prefix = "@" + SOCKET_DIR + "/X" if name.startswith("@") else SOCKET_DIR + "/X"
        if name.startswith(prefix) and name[len(prefix):].isdigit():
            used.add(int(name[len(prefix):]))
    return used


def free(first=FIRST_DISPLAY, tried=()):
    """The lowest display number from `first` on that nothing claims now (nor is in `tried`)."""
    used = displays_in_use() | set(tried)
    for number in range(first, LAST_DISPLAY + 1):
        if number not in used:
            return number
    raise RuntimeError(f"no free X display from :{first} to :{LAST_DISPLAY}")


def _sockets_of(pid):
    """The inodes of the sockets the process `pid` holds open."""
    fds = f"/proc/{pid}/fd"
    own = set()
    for fd in os.listdir(fds):
        try:
            target = os.readlink(os.path.join(fds, fd))
        except FileNotFoundError:  # closed meanwhile (the listing's own, for this process)
            continue
        if target.startswith("socket:["):
            own.add(int(target[8:-1]))
    return own


def owns(number, pid):
    """Whether the process `pid` holds display `number` alone: the lock file names it, and
    both the socket file and the abstract socket listen, each only in this process."""
    try:
        with open(lock_file(number)) as lock:
            if int(lock.read().strip()) != pid:
                return False
        own = _sockets_of(pid)
    except (OSError, ValueError):
        return False
    names = socket_names(number)
    listening = [(name, inode) for flags, inode, name in unix_sockets()
                 if flags & LISTENING and name in names]
    return (all(inode in own for _, inode in listening)
            and {name for name, _ in listening} == set(names))


def foreign(number, pid):
    """Whether a socket of another process listens under display `number`'s names."""
    try:
        own = _sockets_of(pid)
    except OSError:
        return False
    names = socket_names(number)
    return any(flags & LISTENING and name in names and inode not in own
               for flags, inode, name in unix_sockets())


def answers(display):
    """Whether the server on `display` answers a client."""
    return subprocess.run(["xprop", "-display", display, "-root", "-len", "0"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def start(options=(), attempts=50, seconds=60, first=FIRST_DISPLAY):
    """Starts Xvfb on a display from `first` on that it provably owns and returns, once it
    answers, the process and the display name (":N"). Raises RuntimeError where none could be
    had. (Not -displayfd: with it Xvfb takes no lock at all, and a server that checks the locks
    could start on its display.)"""
    tried = []
    for _ in range(attempts):
        number = free(first, tried)
        tried.append(number)
        server = subprocess.Popen(["Xvfb", f":{number}", *SERVER_OPTIONS, *options],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # Ready once the lock names it and its sockets listen; a server that finds the
            # display locked by another ends at once, and one whose names another socket shares
            # is ended.
            state = poll(lambda: "ended" if server.poll() is not None else
                         "ours" if owns(number, server.pid) else
                         "shared" if foreign(number, server.pid) else None, seconds)
            # Debian 13's Xvfb may list its sockets a moment before it takes connections.
            if state == "ours" and poll(lambda: answers(f":{number}"), seconds):
                return server, f":{number}"
        except BaseException:  # told to end meanwhile
            stop(server)
            raise
        stop(server)
    raise RuntimeError("no X server could be started on a display of its own")


def serve(options):
    """For a shell: starts the server, prints its display number and stays until told to end
    (SIGTERM, SIGINT, SIGHUP), then ends it; ends with it where it ends first."""
    def end(signum, frame):
        raise SystemExit(0)
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, end)
    server, display = start(options)
    try:
        print(display[1:], flush=True)
        sys.stdout.close()
        return server.wait()
    finally:
        stop(server)


def main(args):
    if args[:1] == ["serve"]:
        return serve(args[1:])
    print(__doc__.split("From a shell")[1], file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
