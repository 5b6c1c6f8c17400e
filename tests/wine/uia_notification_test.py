#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader on Windows is sent through UI Automation, seen under Wine: the packaged
# program runs with a stand-in for uiautomationcore.dll beside it (uia_standin.cpp), which writes
# down each notification and focus change the program raises and hands it on to Wine's own.
# This test is the UI Automation client that asks for the window first (uia_client.exe), as a
# screen reader does; then Tab and typing move the focus to the named button, and Space, Enter
# and a click each raise exactly one notification with the sentence the panel shows. The
# selection made at start raises none.
#
#   uia_notification_test.py <wine-run.sh> <installed bin folder> <uiautomationcore.dll>
#                            <uia_client.exe> <work folder>
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from polling import poll  # noqa: E402
from checks import check, failures, tool  # noqa: E402
from wine_program import end_as_a_user  # noqa: E402

wine_run, installed, standin, client, work = sys.argv[1:6]
TITLE = "Periodni sustav elemenata"
BUTTON = 50000  # UI Automation's control type of a button
FE = ("željezo, atomski broj 26, relativna atomska masa 55,85, "
      "elektronska konfiguracija 4s 2, 3d 6")
NA = "natrij, atomski broj 11, relativna atomska masa 22,99, elektronska konfiguracija 3s 1"


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


shutil.rmtree(work, ignore_errors=True)
program_dir = os.path.join(work, "bin")
shutil.copytree(installed, program_dir)
shutil.copy(standin, os.path.join(program_dir, "uiautomationcore.dll"))
# Wine's own, which the stand-in hands every call on to, from the prefix's system folder.
shutil.copy(os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows", "system32",
                         "uiautomationcore.dll"),
            os.path.join(program_dir, "wine-uiautomationcore.dll"))
log_file = os.path.join(work, "uia.log")


def lines(kind):
    try:
        with open(log_file, encoding="utf-8") as f:
            return [line.rstrip("\n").split(" ", 1)[1] for line in f
                    if line.startswith(kind + " ")]
    except FileNotFoundError:
        return []


def notifications():
    # "<processing> <text>"; the processing is the program's to choose.
    return [re.sub(r"^\d+ ", "", line) for line in lines("notification")]


def focused():
    return [tuple(line.split(" ", 1)) for line in lines("focus")]


def settled(probe, expected):
    """`probe()` once it has reached `expected`'s length and stayed a moment: what came, no more."""
    poll(lambda: len(probe()) >= len(expected), 30)
    time.sleep(1.5)
    return probe()


environment = dict(os.environ, PERIODNI_PACKAGED="1", PERIODNI_UIA_LOG=windows_path(log_file),
                   WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d;uiautomationcore=n,b")
process = subprocess.Popen([wine_run, os.path.join(program_dir, "periodni-sustav.exe")],
                           env=environment)
ids = ""
try:
    ids = poll(lambda: tool("xdotool", "search", "--onlyvisible", "--name", "^" + TITLE + "$"),
               120)
    if not check(bool(ids), f"the main window \"{TITLE}\" is shown"):
        sys.exit(1)
    main = ids.split()[0]
    time.sleep(1)
    with open(log_file, "a", encoding="utf-8") as f:
        f.write("# asking\n")
    asked = subprocess.run([wine_run, client, TITLE], capture_output=True, text=True,
                           timeout=120, env=environment)
    check(asked.returncode == 0 and "asked" in asked.stdout,
          f"the client asked the window for its provider ({asked.stdout.strip()})")
    time.sleep(1)
    check(notifications() == [], f"the selection made at start raises no notification "
                                 f"(got {notifications()})")

    def press(*keys):
        with open(log_file, "a", encoding="utf-8") as f:
            f.write("# keys " + " ".join(keys) + "\n")
        tool("xdotool", "windowactivate", "--sync", main)
        tool("xdotool", "key", "--clearmodifiers", *keys)

    press("Tab")
    check(poll(lambda: (str(BUTTON), "He") in focused(), 30),
          f"Tab moves UI Automation's focus to the button \"He\" (got {focused()})")
    press("f", "e")
    check(poll(lambda: focused()[-1:] == [(str(BUTTON), "Fe")], 30),
          f"typing \"fe\" moves UI Automation's focus to the button \"Fe\" (got {focused()})")
    check(notifications() == [], f"moving the focus selects nothing (got {notifications()})")

    press("space")
    got = settled(notifications, [FE])
    check(got == [FE], f"Space on Fe raises one notification with the panel's sentence "
                       f"(got {got})")
    press("Return")
    got = settled(notifications, [FE, FE])
    check(got == [FE, FE], f"Enter on Fe raises one more, the same (got {got})")

    # The button captioned "Na", by where it stands in the client area (at the bottom of the
    # window, below the menu bar).
    info = tool("xwininfo", "-id", main)
    x, y, height = (int(re.search(name + r":\s+(-?\d+)", info).group(1))
                    for name in ("Absolute upper-left X", "Absolute upper-left Y", "Height"))
    client_top = y + height - 366
    tool("xdotool", "mousemove", "--sync", str(x + 16 + 16), str(client_top + 96 + 16),
         "click", "1")
    got = settled(notifications, [FE, FE, NA])
    check(got == [FE, FE, NA], f"a click on Na raises one notification with its sentence "
                               f"(got {got})")
    check(focused()[-1:] == [(str(BUTTON), "Na")], f"... and moves UI Automation's focus to "
                                                   f"it (got {focused()[-1:]})")
finally:
    end_as_a_user(process, ids, TITLE)
    if failures:
        print("What the stand-in wrote down:", flush=True)
        if os.path.exists(log_file):
            with open(log_file, encoding="utf-8") as f:
                print(f.read(), flush=True)

sys.exit(1 if failures else 0)
