# SPDX-License-Identifier: GPL-3.0-or-later
"""The processes the tests start beside the program (servers, compositors, window managers,
screen readers): ending them, and running them as another user where they refuse root."""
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
