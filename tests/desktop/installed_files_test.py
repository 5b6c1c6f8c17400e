#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The installed desktop files hang together: the menu entry starts an installed program and
names an icon installed at every size (each the program's own drawing at that size, as committed
in the pictures folder), and the software-centre entry launches that menu entry.

usage: installed_files_test.py <install prefix> <pictures folder>
"""
import configparser
import pathlib
import struct
import sys
import xml.etree.ElementTree as ElementTree

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def png_size(path):
    data = path.read_bytes()[:24]
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    prefix = pathlib.Path(sys.argv[1])
    pictures = pathlib.Path(sys.argv[2])
    share = prefix / "share"

    desktop_file = share / "applications" / "periodni-sustav.desktop"
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop_file, encoding="utf-8")
    fields = entry["Desktop Entry"]

    program = prefix / "bin" / fields["Exec"].split()[0]
    check(program.is_file(), f"Exec={fields['Exec']}: no {program}")

    for size in (32, 64, 128, 256):
        icon = share / "icons" / "hicolor" / f"{size}x{size}" / "apps" / f"{fields['Icon']}.png"
        if check(icon.is_file(), f"Icon={fields['Icon']}: no {icon}"):
            check(png_size(icon) == (size, size), f"{icon} is {png_size(icon)}, not {size}x{size}")
            drawn = pictures / f"icon-{size}.png"
            check(icon.read_bytes() == drawn.read_bytes(), f"{icon} is not {drawn}")

    metainfo = sorted((share / "metainfo").glob("*.metainfo.xml"))
    if check(len(metainfo) == 1, f"metainfo files: {metainfo}"):
        component = ElementTree.parse(metainfo[0]).getroot()
        identity = component.findtext("id")
        check(metainfo[0].name == f"{identity}.metainfo.xml",
              f"{metainfo[0].name} does not carry the component id {identity}")
        launchables = [l.text for l in component.findall("launchable[@type='desktop-id']")]
        check(launchables == [desktop_file.name], f"launchables {launchables}")
        binaries = [b.text for b in component.findall("provides/binary")]
        check(binaries == [program.name], f"provided binaries {binaries}")

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("PASS: the menu entry, its program, icons and software-centre entry agree")


if __name__ == "__main__":
    main()
