#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The installed program with a real screen reader: what Orca says, as a blind pupil hears it.

Orca runs without a speech synthesizer; every utterance goes to its debug file as a
"SPEECH OUTPUT:" line, which the test reads. The program is driven from outside with xdotool
(keys and a mouse click), the way a pupil's keyboard and mouse reach it; the place to click is
read from the accessibility bus. Runs inside dbus-run-session under with-desktop.sh; run as
root, it runs again as a user of its own, with a session bus of its own.

usage: orca_test.py <installed periodni-sustav>
"""
import json
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from polling import poll  # noqa: E402
from processes import as_user, reachable_copy, stop  # noqa: E402

TITLE = "Periodni sustav elemenata"
# Orca, a program and the accessibility bus start slowly on a loaded machine.
TIMEOUT = 90.0
# How long another Orca of this user may keep ours from starting, and the exit code that tells
# CTest the test was skipped.
OTHER_ORCA_WAIT = 180.0
SKIPPED = 77
# Run as root, the test runs again as a user of its own: one of these user ids, which no account
# holds, chosen by the process id so that two runs at once get two users.
OWN_USERS = range(3_000_000_000, 3_000_000_000 + 4_000_000)
NSS_WRAPPER = "libnss_wrapper.so"
# How long Orca stays silent in its debug output before the test takes the next step, in seconds.
SETTLE = 0.5
# Orca's debug output, once it runs: each step of the test waits for Orca to be at rest.
orca_log = None
# Between two keys of a typed word, in milliseconds: a pupil's pace, well within the toolkit's
# keyboard input interval.
TYPING_PACE = 100
# Longer than the program waits before it announces a selection, in seconds.
ANNOUNCEMENT_REST = 0.5


def fail(message):
    sys.exit(f"FAIL: {message}")


class DebugLog:
    """Orca's debug output as it is written. Orca writes its debug file through a buffer that
    it empties only now and then; a terminal it writes line by line, so it gets one."""

    def __init__(self):
        self._master, self._terminal = pty.openpty()
        tty.setraw(self._terminal)  # lines as written, without carriage returns
        self.path = os.ttyname(self._terminal)
        self._text = []
        self._last = time.monotonic()
        self._lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:  # every writer has closed it
                return
            if not chunk:
                return
            with self._lock:
                self._text.append(chunk)
                self._last = time.monotonic()

    def text(self):
        with self._lock:
            return b"".join(self._text).decode("utf-8", errors="replace")

    def settle(self):
        """Until Orca has written nothing for a moment: it has dealt with the events so far.
        On a loaded machine Orca works through its events late, and when too many wait it drops
        those of objects without the focus, such as a notification."""
        def quiet():
            with self._lock:
                return time.monotonic() - self._last > SETTLE
        wait_until("Orca at rest", quiet)

    def position(self):
        """Where the output written so far ends."""
        with self._lock:
            return sum(len(chunk) for chunk in self._text)

    def _written(self):
        with self._lock:
            return b"".join(self._text)

    def descriptions_forgotten(self, since):
        """Until Orca no longer keeps the descriptions it found before `since`. Orca 48 keeps
        what it found of each control's description and forgets it all only now and then, which
        it writes as a line of its own; Orca 43 keeps none and writes no such line."""
        line = b"GENERATOR: Clearing cache."
        if line in self._written():
            wait_until("Orca forgetting the descriptions it found",
                       lambda: line in self._written()[since:])

    def save(self, path):
        with open(path, "w", encoding="utf-8") as f:
            f.write(self.text())


class Speech:
    """What Orca has said so far."""

    def __init__(self, log):
        self.log = log

    def lines(self):
        return [m.group(1).strip() for m in re.finditer(r"SPEECH OUTPUT: (.*)", self.log.text())]

    def mark(self):
        return len(self.lines())

    def wait_for(self, what, *parts, since=0):
        """The first line said after `since` that holds every one of `parts`."""
        def said_it():
            return next((line for line in self.lines()[since:]
                         if all(part in line for part in parts)), None)

        found = poll(said_it, TIMEOUT)
        if found:
            return found
        said = "\n  ".join(self.lines()[since:]) or "(nothing)"
        fail(f"Orca did not say {what} {parts} within {TIMEOUT:.0f} s; it said:\n  {said}")


def wait_until(what, probe, seconds=TIMEOUT):
    return poll(probe, seconds) or fail(f"{what} not seen within {seconds:.0f} s")


def other_orcas():
    """Orca processes of this user that are not ours: Orca runs once per user, whatever the
    desktop, and looks for others by name."""
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                           capture_output=True, text=True).stdout
    return [int(pid) for pid in found.split()]


def start_orca(prefs, log, env, output):
    """Orca on the private desktop, once no other Orca of this user runs. Run as a user of its
    own, there is none; otherwise another may be the user's own screen reader, which must not be
    stopped (Orca's --replace would kill it), or the same test in another build's run: wait for
    it to end, and skip if it does not."""
    deadline = time.monotonic() + OTHER_ORCA_WAIT
    while True:
        if not poll(lambda: not other_orcas(), deadline - time.monotonic(), interval=0.5):
            print(f"SKIP: another Orca of this user runs (pids {other_orcas()}) and is left alone")
            sys.exit(SKIPPED)
        output.seek(0)
        output.truncate()
        orca = subprocess.Popen(["orca", "-u", prefs, f"--debug-file={log.path}"],
                                env=env, stdout=output, stderr=subprocess.STDOUT)
        wait_until("Orca's start", lambda: orca_ready(log) or orca.poll() is not None)
        if orca.poll() is None:
            return orca
        if not other_orcas():
            output.flush()
            with open(output.name, encoding="utf-8") as f:
                fail(f"Orca ended at start:\n{f.read()}")
        # Another started at the same moment and Orca gave way to it: wait again.


def orca_ready(log):
    # The line Orca writes once it listens to the desktop's events (Orca 43, and 48).
    return re.search(r"Startup complete|Starting Atspi main event loop", log.text()) is not None


def main_window(pid):
    for application in pyatspi.Registry.getDesktop(0):
        if application is None or application.get_process_id() != pid:
            continue
        for window in application:
            if window is not None and window.getRole() == pyatspi.ROLE_FRAME \
                    and window.name == TITLE:
                return window
    return None


def find_button(node, name):
    for child in node:
        if child is None:
            continue
        if child.getRole() == pyatspi.ROLE_PUSH_BUTTON and child.name == name:
            return child
        found = find_button(child, name)
        if found:
            return found
    return None


def button(caption):
    """What Orca says of a push button when it takes the focus: its caption and its role
    ("push button" in Orca 43, "button" in Orca 48)."""
    return (f"'{caption} ", "button")


def orca_version():
    """Orca's major version, e.g. 43."""
    out = subprocess.run(["orca", "--version"], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"(\d+)\.", out).group(1))


def focused(accessible):
    return accessible.getState().contains(pyatspi.STATE_FOCUSED)


def keys(*names):
    if orca_log:
        orca_log.settle()
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def selection_said(speech, since, element):
    """The announcement of `element`, said once after `since`."""
    line = speech.wait_for(f"the selection of {element['name']}", element["name"],
                           f"atomski broj {element['number']}",
                           f"relativna atomska masa {element['mass']}",
                           f"elektronska konfiguracija {element['configuration']}", since=since)
    return line


def free_user():
    """A user id that no account holds and no process runs as."""
    accounts = {entry.split(":")[2] for entry in open("/etc/passwd", encoding="utf-8")}
    running = subprocess.run(["ps", "-e", "-o", "uid="], capture_output=True, text=True).stdout
    taken = accounts | set(running.split())
    start = os.getpid() % len(OWN_USERS)
    for i in range(len(OWN_USERS)):
        uid = OWN_USERS[(start + i) % len(OWN_USERS)]
        if str(uid) not in taken:
            return uid
    fail("no free user id")


def as_own_user(program_path):
    """The whole test again as a user of its own: Orca runs once per user, so no other Orca can
    keep ours from starting, nor ours stop another. The user gets a session bus of its own, as
    the accessibility bus lets in no one but its own user (and root); the X server takes any
    local client. The installed program and this test are copied where that user can read them
    (a build under /root is out of its reach)."""
    uid = free_user()
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory(prefix="orca-test-user-") as place:
        # The session bus asks for the user's account: one in files of the test's own, through
        # the NSS wrapper, rather than in the system's.
        os.chmod(place, 0o755)
        program = reachable_copy(program_path, place)
        for name in ("desktop/orca_test.py", "common/polling.py", "common/processes.py"):
            os.makedirs(os.path.join(place, "tests", os.path.dirname(name)), exist_ok=True)
            shutil.copy(os.path.join(here, "..", name), os.path.join(place, "tests", name))
        home = os.path.join(place, "home")
        os.mkdir(home, 0o700)
        os.chown(home, uid, uid)
        passwd = os.path.join(place, "passwd")
        group = os.path.join(place, "group")
        with open(passwd, "w", encoding="utf-8") as f:
            f.write(f"root:x:0:0:root:/root:/bin/sh\n"
                    f"periodni-orca:x:{uid}:{uid}:Orca test:{home}:/bin/false\n")
        with open(group, "w", encoding="utf-8") as f:
            f.write(f"root:x:0:\nperiodni-orca:x:{uid}:\n")
        if os.environ.get("PERIODNI_ORCA_LOG"):  # written by that user
            with open(os.environ["PERIODNI_ORCA_LOG"], "w", encoding="utf-8"):
                pass
            os.chown(os.environ["PERIODNI_ORCA_LOG"], uid, uid)
        env = {key: value for key, value in os.environ.items()
               if key not in ("DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY", "HOME")}
        env.update(HOME=home, GSETTINGS_BACKEND="memory", LD_PRELOAD=NSS_WRAPPER,
                   NSS_WRAPPER_PASSWD=passwd, NSS_WRAPPER_GROUP=group)
        result = subprocess.run(as_user(uid, ["dbus-run-session", "--", sys.executable,
                                              os.path.join(place, "tests", "desktop",
                                                           "orca_test.py"), program]),
                                env=env, check=False)
    sys.exit(result.returncode)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program_path = sys.argv[1]
    if os.getuid() == 0:
        as_own_user(program_path)
    with tempfile.TemporaryDirectory(prefix="orca-test-") as home:
        # A private home, with Orca's default settings, nothing from the user's own.
        prefs = os.path.join(home, "orca")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "user-settings.conf"), "w", encoding="utf-8") as f:
            json.dump({"general": {}, "pronunciations": {},
                       "keybindings": {}, "profiles": {"default": {"profile":
                                                                   ["Default", "default"]}}}, f)
        runtime = os.path.join(home, "run")
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=runtime,
                   QT_QPA_PLATFORM="xcb", GSETTINGS_BACKEND="memory",
                   # Speech stays on, as Orca speaks some messages only then (Orca 48 its
                   # announcements), but there is no synthesizer: none listens at this address,
                   # and none is started. Everything Orca says still reaches its debug file.
                   SPEECHD_ADDRESS="unix_socket:" + os.path.join(home, "no-synthesizer"),
                   SPEECHD_CMD="/bin/false")
        # The program turns its accessibility on because Orca says a screen reader runs, as on
        # a pupil's desktop.
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        log = DebugLog()
        orca_output = open(os.path.join(home, "orca-output.txt"), "w", encoding="utf-8")
        orca = start_orca(prefs, log, env, orca_output)
        global orca_log
        orca_log = log
        program = None
        try:
            speech = Speech(log)

            # At start: the window, then hydrogen's button with the keyboard focus.
            # The account through the NSS wrapper is for the buses and Orca: a program built with
            # the address sanitizer must load its runtime before any other library.
            program_env = {key: value for key, value in env.items()
                           if key != "LD_PRELOAD" and not key.startswith("NSS_WRAPPER_")}
            program = subprocess.Popen([program_path], env=program_env)
            speech.wait_for("the window", TITLE)
            speech.wait_for("the focused H", *button("H"))

            # Tab twice to lithium, Space: its selection is spoken. Each landing tells the
            # element's name and place.
            mark = speech.mark()
            keys("Tab")
            speech.wait_for("He on Tab", *button("He"), since=mark)
            print("Tab to He: " + speech.wait_for("He's name and place", "helij, 1. perioda, "
                                                  "18. skupina", since=mark))
            keys("Tab")
            speech.wait_for("Li on Tab", *button("Li"), since=mark)
            mark = speech.mark()
            keys("space")
            li = {"name": "litij", "number": 3, "mass": "6,941", "configuration": "2s 1"}
            print(f"Space on Li: {selection_said(speech, mark, li)}")

            # Typing a number jumps to the element, which is spoken as on Tab, and only that
            # element: not oxygen, which "8" alone would name. Enter selects.
            # The keys at a pupil's pace, well within the toolkit's keyboard input interval, and
            # slow enough for Orca to speak a step between them.
            orca_log.settle()
            mark = speech.mark()
            subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", str(TYPING_PACE),
                            "8", "6"], check=True)
            speech.wait_for("Rn, typed as 86", *button("Rn"), since=mark)
            orca_log.settle()
            steps = [line for line in speech.lines()[mark:] if "kisik" in line]
            if steps:
                fail(f"typing 86 spoke a partial step: {steps}")
            print("Typed 86: " + " | ".join(speech.lines()[mark:]))
            mark = speech.mark()
            keys("Return")
            rn = {"name": "radon", "number": 86, "mass": "(222)",
                  "configuration": "6s 2, 4f 14, 5d 10, 6p 6"}
            print(f"Enter on Rn: {selection_said(speech, mark, rn)}")

            # A click on Fe.
            window = wait_until("the main window on the accessibility bus",
                                lambda: main_window(program.pid))
            fe_button = find_button(window, "Fe")
            if not fe_button:
                fail("no push button named Fe")
            box = fe_button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            orca_log.settle()
            mark = speech.mark()
            subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                            str(box.y + box.height // 2), "click", "1"], check=True)
            fe = {"name": "željezo", "number": 26, "mass": "55,85",
                  "configuration": "4s 2, 3d 6"}
            fe_line = selection_said(speech, mark, fe)
            print(f"Click on Fe: {fe_line}")

            # The panel heard again without selecting: away to Co and back, Fe's landing and
            # where-am-I on it tell what the panel shows.
            panel = "INFO: atomski broj 26, relativna atomska masa 55,85"
            mark = speech.mark()
            keys("Right")
            speech.wait_for("Co on Right", *button("Co"), since=mark)
            # Fe tells the panel once the focus has left it. Orca 48 would still say the
            # description it found of Fe on the click, before the panel showed Fe, until it next
            # forgets the descriptions it found: back on Fe only after that, as a pupil who takes
            # a moment.
            orca_log.descriptions_forgotten(since=orca_log.position())
            keys("Left")
            speech.wait_for("Fe on Left", *button("Fe"), since=mark)
            print("Back on Fe: " + speech.wait_for("the panel on Fe", panel, since=mark))
            mark = speech.mark()
            keys("KP_Enter")
            print("Where am I on Fe: " + speech.wait_for("the panel on where-am-I", panel,
                                                         since=mark))

            # A word that names no element: said so, and the focus stays on Fe.
            for word in ("200", "x"):
                time.sleep(1)  # a word of its own, after a pause
                mark = speech.mark()
                keys(*word)
                print(f"Typed {word}: " + speech.wait_for(f"no element for {word}",
                                                         f"nema elementa {word}", since=mark))
                if not focused(fe_button):
                    fail(f"the focus left Fe on {word}")

            # F10 opens the menu bar's first menu, Down reaches its first item.
            mark = speech.mark()
            keys("F10")
            speech.wait_for("the menu Program", "Program", since=mark)
            keys("Down")
            print("F10, Down: " + speech.wait_for("the item Izlaz", "Izlaz", since=mark))
            # Its shortcut, which the toolkit gives as the item's one key binding. Orca 48 says it
            # on landing. Orca 43 takes a binding of one part for the item's whole key path, not
            # its shortcut, and says it when asked where the pupil is; Orca 48 cannot keep that
            # key (Keypad Enter) from an open menu on X11, which then chooses the item.
            if orca_version() >= 48:
                speech.wait_for("Izlaz's shortcut on landing", "Ctrl+I", since=mark)
            else:
                mark = speech.mark()
                keys("KP_Enter")
                print("Where am I on Izlaz: " + speech.wait_for(
                    "Izlaz's shortcut on where-am-I", "Ctrl+I", since=mark))
                if program.poll() is not None:
                    fail("where-am-I on Izlaz ended the program")
            mark = speech.mark()
            keys("Escape")
            keys("Escape")
            speech.wait_for("Fe again", *button("Fe"), since=mark)
            if not focused(fe_button):
                fail("the focus did not come back to Fe after the menu")

            # A burst of ten selections at machine speed, Space and Right in turn from Fe to Br:
            # the last announcement spoken is the focused element's, bromine's.
            orca_log.settle()
            mark = speech.mark()
            subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "12",
                            *["space", "Right"] * 9, "space"], check=True)
            br = {"name": "brom", "number": 35, "mass": "79,90",
                  "configuration": "4s 2, 3d 10, 4p 5"}
            print(f"Burst, last: {selection_said(speech, mark, br)}")
            time.sleep(2 * ANNOUNCEMENT_REST)
            announced = [line for line in speech.lines()[mark:] if ", atomski broj" in line]
            if "atomski broj 35," not in announced[-1]:
                fail(f"the burst ended with {announced[-1]!r}")
            print("Burst, all announcements: " + " | ".join(announced))

            # The About window: a dialog with its title and its picture, then its button.
            mark = speech.mark()
            keys("ctrl+o")
            print("Ctrl+O: " + speech.wait_for("the About window", "O Programu", "Mikroskop",
                                              since=mark))
            speech.wait_for("its button", *button("Okay"), since=mark)

            # Each selection was spoken once.
            said = speech.lines()
            for element in (li, rn, fe):
                count = sum(1 for line in said
                            if re.search(f"{element['name']}, atomski broj {element['number']},",
                                         line))
                if count != 1:
                    fail(f"the selection of {element['name']} was spoken {count} times")
            print("Orca said:\n  " + "\n  ".join(said))
            print("PASS: Orca says each selection once, and the About window")
        finally:
            # Orca's whole account, where asked for: what it heard and why it said what it did.
            if os.environ.get("PERIODNI_ORCA_LOG"):
                log.save(os.environ["PERIODNI_ORCA_LOG"])
            if program:
                program.terminate()
                program.wait(20)
            stop(orca, 20)
            orca_output.close()


if __name__ == "__main__":
    main()
