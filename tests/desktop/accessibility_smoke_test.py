#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The installed program as a screen reader sees it, through AT-SPI on a private session bus.

Finds the "Fe" button, presses it through its accessible Press action and reads the element's
name back from the panel; then reads the panel as a form: each heading labels its value, in
reading order, and nothing in the table is without a name. Runs inside dbus-run-session under with-desktop.sh; the accessibility
bus and its registry start on demand through the session bus.

usage: accessibility_smoke_test.py <installed periodni-sustav>
"""
import os
import subprocess
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from polling import poll  # noqa: E402

TITLE = "Periodni sustav elemenata"


def wait_for(what, probe, seconds=20.0):
    return poll(probe, seconds) or sys.exit(f"FAIL: {what} not seen within {seconds:.0f} s")


def children(node):
    return [child for child in node if child is not None]


def find(node, predicate):
    """The first accessible below `node`, depth first, that satisfies `predicate`."""
    for child in children(node):
        if predicate(child):
            return child
        found = find(child, predicate)
        if found:
            return found
    return None


def main_window(pid):
    for application in children(pyatspi.Registry.getDesktop(0)):
        if application.get_process_id() != pid:
            continue
        for window in children(application):
            if window.getRole() == pyatspi.ROLE_FRAME and window.name == TITLE:
                return window
    return None


def current_name(accessible):
    # Read afresh from the program, not from the client library's cache.
    accessible.clear_cache()
    return accessible.name


def related(accessible, relation):
    names = []
    for r in accessible.getRelationSet():
        if r.getRelationType() == relation:
            names += [r.getTarget(i).name for i in range(r.getNTargets())]
    return names


def check_panel(window):
    panel = find(window, lambda a: a.getRole() == pyatspi.ROLE_PANEL and a.name == "INFO")
    if not panel:
        sys.exit("FAIL: no panel named INFO")
    panel.clear_cache()
    # Heading, then its value, as the panel is read; the configuration is one value.
    expected = [("Elemenat", "željezo"), ("Atomski broj", "26"),
                ("Relativna atomska masa", "55,85"), ("Elektronska konfiguracija", "4s 2, 3d 6")]
    shown = [(child.getRoleName(), current_name(child)) for child in children(panel)]
    wanted = [("label", text) for pair in expected for text in pair]
    if shown != wanted:
        sys.exit(f"FAIL: the panel reads {shown}, not {wanted}")
    items = children(panel)
    for i, (heading, value) in enumerate(expected):
        h, v = items[2 * i], items[2 * i + 1]
        if related(v, pyatspi.RELATION_LABELLED_BY) != [heading]:
            sys.exit(f"FAIL: {value} is labelled by {related(v, pyatspi.RELATION_LABELLED_BY)}")
        if related(h, pyatspi.RELATION_LABEL_FOR) != [value]:
            sys.exit(f"FAIL: {heading} is the label for {related(h, pyatspi.RELATION_LABEL_FOR)}")
    # The table: 103 named buttons, the panel and, once a selection was announced, its
    # notification; no stair segment, nothing unnamed.
    table = panel.parent
    unnamed = [child.getRoleName() for child in children(table) if not current_name(child)]
    if unnamed:
        sys.exit(f"FAIL: unnamed objects in the table: {unnamed}")
    buttons = [c for c in children(table) if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    if len(buttons) != 103 or len(children(table)) > 105:
        sys.exit(f"FAIL: the table holds {len(children(table))} objects, {len(buttons)} buttons")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    # Qt registers with the accessibility bus only when told that a screen reader listens.
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    program = subprocess.Popen([sys.argv[1]], env=env)
    try:
        window = wait_for("the main window on the accessibility bus",
                          lambda: main_window(program.pid))

        button = find(window, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON
                      and a.name == "Fe")
        if not button:
            sys.exit("FAIL: no push button named Fe")
        # Described by the element's name and place, so a listener knows it before selecting it.
        if button.description != "željezo, 4. perioda, 8. skupina":
            sys.exit(f"FAIL: Fe is described as {button.description!r}, not by its name and place")
        # Hydrogen is shown from the start: the panel's name label says "vodik".
        label = find(window, lambda a: a.getRole() == pyatspi.ROLE_LABEL and a.name == "vodik")
        if not label:
            sys.exit("FAIL: no label says vodik")

        actions = button.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if "Press" not in names:
            sys.exit(f"FAIL: Fe offers {names}, no Press")
        actions.doAction(names.index("Press"))

        wait_for("željezo in the panel", lambda: current_name(label) == "željezo", 10.0)
        print("PASS: Fe pressed through AT-SPI, the panel says željezo")
        check_panel(window)
        print("PASS: the panel reads as a form")
    finally:
        program.terminate()
        program.wait(10)


if __name__ == "__main__":
    main()
