#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The installed program natively under Wayland, in weston, driven from outside.

Input reaches a client only through the compositor's seat. A headless weston has none, so the
windows are driven in a weston that runs on a private X server (its x11 backend): the keys and
clicks that xdotool sends to weston's output window arrive at the program as a Wayland user's
would, and the screen is read back from the X server. The program itself gets no X display, so
it runs on Wayland or not at all. A headless weston checks that the program starts there too.

Covered: the program starts on a headless weston; the main window and the About window open
with their client areas at the designed sizes; weston's key bindings for maximize and full screen
(super+shift+M, super+shift+F) on the About window end nothing and change neither client area;
"Okay" from the keyboard closes the About window. Then the mouse paths: a double click on the
title of both windows with both open (maximize on most desktops; the title bar has no maximize
button), the About window's close box, the main window's close box with the About window open
(the program keeps running), Okay on the last window and Ctrl+I with the About window open;
a right click on the title and a click on the icon ask the compositor for its window menu.
The program gives a forced state back with a request of its own, which the test awaits in the
program's Wayland requests (WAYLAND_DEBUG) instead of a fixed time. Keys are sent only once the window shows itself active, since weston gives the keyboard to no
window when one closes, and a click that gives it back may take a while on a loaded machine.
Usage: weston_test.py PROGRAM PICTURES_FOLDER
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from polling import poll  # noqa: E402
import processes  # noqa: E402
import x_server  # noqa: E402

PROGRAM, PICTURES = sys.argv[1], sys.argv[2]
MAIN_CLIENT = (604, 366)
ABOUT_CLIENT = (316, 218)
GREEN = (0, 128, 0)
failures = []
LAST_SCREEN = [None]


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)
        keep = os.environ.get("PERIODNI_WAYLAND_KEEP")
        if keep and LAST_SCREEN[0]:
            shutil.copy(LAST_SCREEN[0], f"{keep}-{len(failures)}.png")
    return condition


def weston_backend(name):
    # weston 10 and 11 name backends by their module file, later releases by a short name.
    version = subprocess.run(["weston", "--version"], capture_output=True, text=True).stdout
    major = int(version.split()[1].split(".")[0])
    return f"--backend={name}" if major >= 12 else f"--backend={name}-backend.so"


class Image:
    def __init__(self, path):
        size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                              text=True, check=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"],
                                   capture_output=True, check=True).stdout

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def row(self, y, x0, x1):
        return self.data[(y * self.width + x0) * 3:(y * self.width + x1) * 3]

    def find_all(self, picture, y, x0, x1):
        """Every place `picture` may stand on this image, going by its row y from x0 to x1."""
        needle = picture.row(y, x0, x1)
        places = []
        for sy in range(self.height):
            start = sy * self.width * 3
            i = self.data.find(needle, start, start + self.width * 3)
            while i >= 0:
                if (i - start) % 3 == 0:
                    places.append(((i - start) // 3 - x0, sy - y))
                i = self.data.find(needle, i + 1, start + self.width * 3)
        return places

    def find(self, picture, y, x0, x1):
        """Where `picture` stands on this image, found by its row y from x0 to x1."""
        places = self.find_all(picture, y, x0, x1)
        return places[0] if places else None


BACKGROUND = Image(os.path.join(PICTURES, "background.bmp"))
MICROSCOPE = Image(os.path.join(PICTURES, "about.bmp"))


class Desktop:
    """A private X server with weston on it; the program on weston's Wayland socket."""

    def __init__(self, runtime, shell=None):
        self.runtime = runtime
        self.xvfb, self.display = x_server.start()
        self.socket = f"periodni-wayland-{os.getpid()}"
        env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=runtime)
        env.pop("WAYLAND_DISPLAY", None)
        # No panel: nothing on the desktop starts other clients when clicked.
        config = os.path.join(runtime, "weston.ini")
        with open(config, "w") as ini:
            # No key repeat either: a test that holds a key would type it again.
            ini.write("[core]\nidle-time=0\n[shell]\npanel-position=none\n"
                      "[keyboard]\nrepeat-rate=0\n")
        self.weston = subprocess.Popen(
            ["weston", weston_backend("x11"), f"--socket={self.socket}", "--width=1024",
             "--height=768", "--use-pixman", f"--config={config}",
             *([f"--shell={shell}"] if shell else [])], env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(os.path.join(runtime, self.socket)), 20)
        time.sleep(1.5)  # the desktop shell's panel and background
        self.program = None
        self.empty = None

    def start(self, requests_log=None):
        """Starts the program; with `requests_log`, its Wayland requests go to that file."""
        # The desktop before any window, to tell windows from it; the same as long as the
        # background is drawn.
        self.empty = wait_for(self.settled_desktop, 10)
        self.align_pointer()
        env = dict(os.environ, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=self.socket,
                   XDG_RUNTIME_DIR=self.runtime, LC_ALL="C.UTF-8")
        env.pop("DISPLAY", None)  # Wayland or nothing
        errors = subprocess.STDOUT
        if requests_log:
            env["WAYLAND_DEBUG"] = "client"
            errors = open(requests_log, "w")
        self.program = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.PIPE,
                                        stderr=errors, text=True)

    def settled_desktop(self):
        first = self.screen()
        time.sleep(0.5)
        return first if first.data == self.screen().data else None

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=dict(os.environ, DISPLAY=self.display),
                       check=True)
        time.sleep(0.4)

    def key(self, keys):
        self.xdotool("key", keys)

    def align_pointer(self):
        """weston's x11 backend moves its pointer by the X pointer's steps, from where it thinks
        the pointer was, and keeps it on its output: two opposite corners put both at the same
        place, whatever the difference before."""
        for corner in ((0, 0), (1023, 767), (0, 0)):
            self.xdotool("mousemove", "--sync", str(corner[0]), str(corner[1]))

    def click(self, point):
        self.xdotool("mousemove", "--sync", str(point[0]), str(point[1]))
        self.xdotool("click", "1")

    def screen(self):
        path = os.path.join(self.runtime, "screen.png")
        subprocess.run(["import", "-window", "root", path],
                       env=dict(os.environ, DISPLAY=self.display), check=True)
        LAST_SCREEN[0] = path
        return Image(path)

    def main_window(self):
        # The picture has rows alike, each of which matches the screen in several places, and
        # weston places the About window where it likes, over some of them: the place most rows
        # of the picture agree on.
        screen = self.screen()
        votes = {}
        for y in range(0, MAIN_CLIENT[1], 5):
            for found in screen.find_all(BACKGROUND, y, 0, MAIN_CLIENT[0]):
                votes[found] = votes.get(found, 0) + 1
        if not votes:
            return None

        # Rows alike leave neighbouring places tied: the place where the picture's left edge,
        # which no control covers, matches in most rows.
        def edge_rows(place):
            x, y0 = place
            return sum(1 for y in range(MAIN_CLIENT[1]) if 0 <= y0 + y < screen.height and
                       screen.row(y0 + y, x, x + 16) == BACKGROUND.row(y, 0, 16))

        best = max(votes, key=lambda place: (votes[place] >= 2, edge_rows(place)))
        return best if votes[best] >= 2 else None

    def free_point(self, client):
        """A point of the main window's picture that the About window does not cover."""
        about = self.about_window()
        for dx, dy in ((4, 4), (MAIN_CLIENT[0] - 4, MAIN_CLIENT[1] - 4), (4, MAIN_CLIENT[1] - 4),
                       (MAIN_CLIENT[0] - 4, 4)):
            x, y = client[0] + dx, client[1] + dy
            if about is None or not (about[0] - 10 <= x < about[0] + ABOUT_CLIENT[0] + 10 and
                                     about[1] - 40 <= y < about[1] + ABOUT_CLIENT[1] + 10):
                return (x, y)
        return (client[0] + 4, client[1] + 4)

    def about_window(self):
        # Where the window stands once weston has placed it: a new window may show for a moment
        # elsewhere first.
        def once():
            image = self.screen().find(MICROSCOPE, 100, 0, 133)
            return None if image is None else (image[0] - 16, image[1] - 16)

        first = once()
        if first is None:
            return None
        time.sleep(0.3)
        return first if once() == first else None

    def close(self):
        for process in (self.program, self.weston, self.xvfb):
            processes.stop(process, 5)


def cpu_seconds(pid):
    """The processor time process `pid` has used so far, user and system, from /proc."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def in_runtime(prefix, run):
    """Runs `run(runtime)` in a private runtime folder of its own, removed afterwards; says how
    many checks failed and returns the test's exit status."""
    runtime = tempfile.mkdtemp(prefix=prefix)
    os.chmod(runtime, 0o700)
    try:
        run(runtime)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


def wait_for(condition, seconds):
    return poll(condition, seconds, interval=0.2)


def measure_frame(desktop, client):
    """The frame the windows draw around their client areas, measured on the main window while
    it is alone on the desktop: where the screen differs from the empty desktop, up from the
    client area and right from it, and where the menu bar's colour ends. Both windows have the
    same frame; the About window has no menu bar."""
    screen, empty = desktop.screen(), desktop.empty

    def frame(x, y):
        return 0 <= x < screen.width and 0 <= y < screen.height and \
            screen.pixel(x, y) != empty.pixel(x, y)

    width = MAIN_CLIENT[0]
    top = client[1] - 1
    while frame(client[0] + width // 2, top - 1):
        top -= 1
    right = client[0] + width
    while frame(right + 1, client[1] + 4):
        right += 1
    # Up from the menu bar's bottom line, right of the menus' titles.
    menu, x = client[1] - 2, client[0] + width - 4
    while screen.pixel(x, menu - 1) == screen.pixel(x, client[1] - 2):
        menu -= 1
    desktop.border = right - (client[0] + width) + 1
    desktop.menu_bar = client[1] - menu
    desktop.caption = menu - top  # the top border and the title bar


def title_bar(desktop, client, width):
    """(left, top, right) of the window frame around a client area at `client`."""
    menu = desktop.menu_bar if width == MAIN_CLIENT[0] else 0
    return (client[0] - desktop.border, client[1] - menu - desktop.caption,
            client[0] + width + desktop.border - 1)


def active(desktop, client, width):
    """Whether the window around `client` shows itself active, so that keys go to it: its title
    bar takes the desktop's highlight colour, blue here."""
    left, top, _ = title_bar(desktop, client, width)
    red, _, blue = desktop.screen().pixel(left + width // 4, top + desktop.border + 2)
    return blue > red + 40


def give_keys(desktop, point, client, width):
    """A click at `point` in the window around `client`, and a wait until it has the keyboard."""
    desktop.click(point)
    wait_for(lambda: active(desktop, client, width), 5)


def end_by_keys(desktop, point, client, width, keys):
    """Keys that end the program, sent to the window around `client` after a click at `point`;
    tried again while a loaded machine lets the click arrive late."""
    for _ in range(3):
        give_keys(desktop, point, client, width)
        desktop.key(keys)
        if wait_for(lambda: desktop.program.poll() is not None, 5):
            return


def close_box(desktop, client, width):
    """A point inside the close box, which stands at the title bar's right end."""
    _, top, right = title_bar(desktop, client, width)
    return (right - desktop.border - 10, top + desktop.caption // 2 + 1)


def check_main_client(desktop, client):
    screen = desktop.screen()
    about = desktop.about_window()

    def seen(x, y):  # not under the About window, which weston may place over the main window
        return about is None or not (about[0] - 10 <= x < about[0] + ABOUT_CLIENT[0] + 10 and
                                     about[1] - 40 <= y < about[1] + ABOUT_CLIENT[1] + 10)

    def same(x, y):
        sx, sy = client[0] + x, client[1] + y
        return not seen(sx, sy) or screen.pixel(sx, sy) == BACKGROUND.pixel(x, y)

    # The picture fills the client area and is cut off at its right and bottom edges.
    inside = all(same(x, y) for y in range(0, MAIN_CLIENT[1], 5) for x in range(0, 16)) and \
        all(same(x, 0) for x in range(MAIN_CLIENT[0]))
    right = [not same(MAIN_CLIENT[0] + i, 2) for i in range(4)
             if seen(client[0] + MAIN_CLIENT[0] + i, client[1] + 2)]
    below = [not same(x, MAIN_CLIENT[1]) for x in range(16)
             if seen(client[0] + x, client[1] + MAIN_CLIENT[1])]
    check(inside and (not right or any(right)) and (not below or any(below)),
          "main window: client area 604 x 366, picture cut off")


def check_about_client(desktop, client):
    screen = desktop.screen()
    w, h = ABOUT_CLIENT
    corners = all(screen.pixel(client[0] + x, client[1] + y) == GREEN
                  for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)))
    outside = screen.pixel(client[0] + w, client[1] + 5) != GREEN and \
        screen.pixel(client[0] + 5, client[1] + h) != GREEN
    check(corners and outside, "About window: client area 316 x 218 of green")


def open_about(desktop, client):
    """Ctrl+O in the main window. weston gives the keyboard to no window when one closes, so a
    click on the main window's picture gives it back first; tried again while a loaded machine
    lets the click arrive late."""
    for _ in range(3):
        give_keys(desktop, desktop.free_point(client), client, MAIN_CLIENT[0])
        desktop.key("ctrl+o")
        about = wait_for(desktop.about_window, 5)
        if about:
            return about
    return None


def runs_on(desktop, what):
    """Checks that the program still runs; if it has ended, shows what it printed."""
    if check(desktop.program.poll() is None, what):
        return True
    print(desktop.program.stdout.read())
    return False


def ended(desktop, status):
    try:
        code = desktop.program.wait(10)
    except subprocess.TimeoutExpired:
        return False
    output = desktop.program.stdout.read()
    if output.strip():
        print(output)
    return code == status


def requests(log, name):
    """How many times the program sent the xdg_toplevel request `name` (libwayland names
    objects interface@id, from 1.23 on interface#id)."""
    with open(log, errors="replace") as lines:
        return sum(1 for line in lines if "-> xdg_toplevel" in line and f".{name}(" in line)


def closing_paths(runtime):
    desktop = Desktop(runtime)
    log = os.path.join(runtime, "closing-requests.log")
    try:
        desktop.start(requests_log=log)
        client = wait_for(desktop.main_window, 20)
        if not check(client is not None, "main window shown natively on Wayland"):
            return
        check_main_client(desktop, client)
        measure_frame(desktop, client)
        print(f"frame: border {desktop.border}, title bar {desktop.caption - desktop.border}, "
              f"menu bar {desktop.menu_bar}", flush=True)
        desktop.key("ctrl+o")
        about = wait_for(desktop.about_window, 10)
        if not check(about is not None, "Ctrl+O opens the About window"):
            return
        check_about_client(desktop, about)
        subprocess.run(["import", "-window", "root", os.path.join(runtime, "wayland.png")],
                       env=dict(os.environ, DISPLAY=desktop.display))
        # weston's own key bindings maximize and make full-screen the active window.
        # Each state is given back by the program once it has it: that request is awaited.
        for keys, what, given_back in (("super+shift+m", "maximize", "unset_maximized"),
                                       ("super+shift+f", "full screen", "unset_fullscreen")):
            before = requests(log, given_back)
            desktop.key(keys)
            check(wait_for(lambda: requests(log, given_back) > before or
                           desktop.program.poll() is not None, 20) and
                  desktop.program.poll() is None, f"{what}: the program gives the state back")
            if not runs_on(desktop, f"{what} by the compositor's key binding: the program runs on"):
                return
            about = wait_for(desktop.about_window, 10)
            if not check(about is not None, f"{what}: the About window is back"):
                return
            check_about_client(desktop, about)
            client = desktop.main_window()
            if check(client is not None, f"{what}: the main window is unchanged"):
                check_main_client(desktop, client)
        desktop.key("space")  # "Okay" holds the focus
        check(wait_for(lambda: desktop.about_window() is None, 10) and
              desktop.program.poll() is None, "Space on Okay closes it; the program runs on")
        about = open_about(desktop, client)
        if not check(about is not None, "Ctrl+O opens it again"):
            return
        desktop.click(close_box(desktop, about, ABOUT_CLIENT[0]))
        check(wait_for(lambda: desktop.about_window() is None, 10) and
              desktop.program.poll() is None, "the About window's close box closes it only")
        about = open_about(desktop, client)
        if not check(about is not None, "both windows open"):
            return
        # The title bar has no maximize button; a double click on the title, which maximizes
        # on most desktops, changes nothing. Tried on both windows.
        for which in ("About window", "main window"):
            if which == "main window":
                desktop.click(desktop.free_point(client))  # raised above the About window
                client = desktop.main_window()
                left, top, _ = title_bar(desktop, client, MAIN_CLIENT[0])
                title = (left + MAIN_CLIENT[0] // 3, top + desktop.caption // 2)
            else:
                left, top, _ = title_bar(desktop, about, ABOUT_CLIENT[0])
                title = (left + ABOUT_CLIENT[0] // 5, top + desktop.caption // 2)
            desktop.xdotool("mousemove", "--sync", str(title[0]), str(title[1]))
            desktop.xdotool("click", "--repeat", "2", "--delay", "80", "1")
            time.sleep(1.5)
            if not runs_on(desktop, f"a double click on the {which}'s title: the program runs on"):
                return
            client = wait_for(desktop.main_window, 10)
            if which == "About window":
                about = wait_for(desktop.about_window, 10)
                if check(about is not None and client is not None, f"{which}: both windows back"):
                    check_about_client(desktop, about)
                    check_main_client(desktop, client)
            elif check(client is not None, f"{which}: back at its size"):  # now over the About
                check_main_client(desktop, client)
        desktop.click(desktop.free_point(client))  # raised above the About window
        client = desktop.main_window()
        desktop.click(close_box(desktop, client, MAIN_CLIENT[0]))
        about = wait_for(desktop.about_window, 10)
        check(wait_for(lambda: desktop.main_window() is None, 10) and
              desktop.about_window() is not None and desktop.program.poll() is None,
              "the main window's close box leaves the About window and the program running")
        if about:
            end_by_keys(desktop, (about[0] + 4, about[1] + 4), about, ABOUT_CLIENT[0], "space")
        check(ended(desktop, 0), "Okay on the last window ends the program with status 0")
    finally:
        desktop.close()


def window_menus(log):
    with open(log, errors="replace") as lines:
        return sum(1 for line in lines if ".show_window_menu(" in line and "->" in line)


def exit_with_about_open(runtime):
    desktop = Desktop(runtime)
    log = os.path.join(runtime, "requests.log")
    try:
        desktop.start(requests_log=log)
        client = wait_for(desktop.main_window, 20)
        if not check(client is not None, "main window shown again"):
            return
        measure_frame(desktop, client)
        # The window menu: a right click on the title, then a click on the icon; weston
        # offers no menu, so only the requests are seen.
        left, top, _ = title_bar(desktop, client, MAIN_CLIENT[0])
        middle = top + desktop.caption // 2 + desktop.border // 2
        for point, button in (((left + MAIN_CLIENT[0] // 3, middle), "3"),
                              ((left + desktop.border + 8, middle), "1")):
            desktop.xdotool("mousemove", "--sync", str(point[0]), str(point[1]))
            desktop.xdotool("click", button)
        check(wait_for(lambda: window_menus(log) == 2, 5),
              f"right click on the title, click on the icon: two window menus asked for "
              f"({window_menus(log)})")
        desktop.key("ctrl+o")
        check(wait_for(desktop.about_window, 10) is not None, "About window open")
        end_by_keys(desktop, desktop.free_point(client), client, MAIN_CLIENT[0], "ctrl+i")
        check(ended(desktop, 0), "Ctrl+I with the About window open ends the program, status 0")
    finally:
        desktop.close()


def announced_fixed(log):
    """The size the program's main toplevel last had as both smallest and largest, once it
    has drawn a frame."""
    with open(log, errors="replace") as lines:
        text = lines.read()
    if "wl_surface" not in text or ".commit()" not in text:
        return None
    sizes = {}
    for match in re.finditer(r"-> xdg_toplevel[@#](\d+)\.set_(min|max)_size\((\d+), (\d+)\)",
                             text):
        sizes.setdefault(match[1], {})[match[2]] = (int(match[3]), int(match[4]))
    first = next(iter(sizes.values()), {})
    return first["max"] if first.get("max") == first.get("min") and first.get("max") != (0, 0) \
        else None


def surface_geometry(log):
    with open(log, errors="replace") as lines:
        found = re.findall(r"-> xdg_surface[@#]\d+\.set_window_geometry\(0, 0, (\d+), (\d+)\)",
                           lines.read())
    return (int(found[-1][0]), int(found[-1][1])) if found else None


def headless(runtime):
    socket = f"periodni-headless-{os.getpid()}"
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    env.pop("DISPLAY", None)
    weston = subprocess.Popen(["weston", weston_backend("headless"), f"--socket={socket}",
                               "--width=1024", "--height=768", "--idle-time=0", "--no-config"],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: os.path.exists(os.path.join(runtime, socket)), 20)
        program = subprocess.Popen([PROGRAM], env=dict(env, QT_QPA_PLATFORM="wayland",
                                                       WAYLAND_DISPLAY=socket),
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        time.sleep(3)
        check(program.poll() is None, "starts natively under a headless weston and keeps running")
        program.terminate()
        output = program.communicate(timeout=10)[0]
        check("rror" not in output, "no error from the Wayland connection")
        if output.strip():
            print(output)
        # At a scale factor of the toolkit's own, the fixed size goes to the compositor in
        # surface pixels: smallest = largest = the geometry the toolkit gives the surface.
        for factor in ("1", "1.5", "2"):
            log = os.path.join(runtime, f"scale-{factor}.log")
            with open(log, "w") as errors:
                program = subprocess.Popen(
                    [PROGRAM], env=dict(env, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=socket,
                                        QT_SCALE_FACTOR=factor, WAYLAND_DEBUG="client"),
                    stdout=subprocess.DEVNULL, stderr=errors)
            fixed = wait_for(lambda: announced_fixed(log), 20)
            program.terminate()
            program.wait(10)
            geometry = surface_geometry(log)
            check(fixed is not None and fixed == geometry,
                  f"QT_SCALE_FACTOR={factor}: smallest = largest = {fixed}, the surface's "
                  f"geometry {geometry}")
    finally:
        weston.terminate()
        weston.wait(10)


def main():
    runtime = tempfile.mkdtemp(prefix="periodni-wayland-")
    os.chmod(runtime, 0o700)
    try:
        headless(runtime)
        closing_paths(runtime)
        exit_with_about_open(runtime)
        if os.environ.get("PERIODNI_WAYLAND_SCREENSHOT") and \
                os.path.exists(os.path.join(runtime, "wayland.png")):
            shutil.copy(os.path.join(runtime, "wayland.png"),
                        os.environ["PERIODNI_WAYLAND_SCREENSHOT"])
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
