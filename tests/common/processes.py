# SPDX-License-Identifier: GPL-3.0-or-later
"""The processes the tests start beside the program (servers, compositors, window managers,
screen readers): ending them, and running them as another user where they refuse root, with a
copy of the installed program that such a user can reach."""
import os
import shutil
import subprocess


def stop(process, seconds=10):
    """Ends `process` where it still runs: asks it to end (SIGTERM) and kills it where it has not
    ended within `seconds`."""
    if process and process.poll() is None:
        process.terminate()
        try:
            process.wait(seconds)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


# The unprivileged user that the compositors which refuse root run as.
NOBODY = 65534


def as_user(uid, command):
    """`command` run as user `uid`, with the group of the same number and no other groups."""
    return ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups", "--", *command]


def reachable_copy(program, folder):
    """A copy of the installed tree that holds `program` (PREFIX/bin/program), made in
    `folder`/install for another user, who cannot reach a build under /root (as in a fresh
    system); returns the copied program's path."""
    prefix = os.path.dirname(os.path.dirname(os.path.abspath(program)))
    copy = os.path.join(folder, "install")
    shutil.copytree(prefix, copy, symlinks=True)
    return os.path.join(copy, os.path.relpath(os.path.abspath(program), prefix))
