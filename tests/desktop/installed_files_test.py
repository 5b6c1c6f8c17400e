#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The installation holds exactly the files in the table below, no more and no fewer, and the
desktop files hang together: the menu entry, named by the software-centre component id, starts
an installed program and names an icon installed at every size (each the program's own drawing
at that size, as committed in the pictures folder), and the software-centre entry launches that
menu entry.

usage: installed_files_test.py <install prefix> <pictures folder>
"""
import configparser
import pathlib
import struct
import sys
import xml.etree.ElementTree as ElementTree

failures = []

COMPONENT = "hr.periodnisustav.PeriodniSustav"
# Every file an installation holds, relative to its prefix.
INSTALLED = [
    "bin/periodni-sustav",
    f"share/applications/{COMPONENT}.desktop",
    f"share/metainfo/{COMPONENT}.metainfo.xml",
    "share/icons/hicolor/32x32/apps/periodni-sustav.png",
    "share/icons/hicolor/64x64/apps/periodni-sustav.png",
    "share/icons/hicolor/128x128/apps/periodni-sustav.png",
    "share/icons/hicolor/256x256/apps/periodni-sustav.png",
    "share/man/man1/periodni-sustav.1.gz",
    "share/man/hr/man1/periodni-sustav.1.gz",
    "share/doc/periodni-sustav/copyright",
    "share/doc/periodni-sustav/changelog.gz",
]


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

    found = {str(path.relative_to(prefix)) for path in prefix.rglob("*") if not path.is_dir()}
    for missing in sorted(set(INSTALLED) - found):
        check(False, f"not installed: {missing}")
    for extra in sorted(found - set(INSTALLED)):
        check(False, f"installed, but not in the table: {extra}")

    desktop_file = share / "applications" / f"{COMPONENT}.desktop"
    if not check(desktop_file.is_file(), f"no {desktop_file}"):
        report()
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
        check(identity == COMPONENT, f"component id {identity}")
        check(metainfo[0].name == f"{identity}.metainfo.xml",
              f"{metainfo[0].name} does not carry the component id {identity}")
        launchables = [l.text for l in component.findall("launchable[@type='desktop-id']")]
        check(launchables == [desktop_file.name], f"launchables {launchables}")
        binaries = [b.text for b in component.findall("provides/binary")]
        check(binaries == [program.name], f"provided binaries {binaries}")
        # What software centres ask beyond the validator: a summary that fits a tile, and a
        # word to those who do not read Croatian.
        summary = component.findtext("summary")
        check(len(summary) <= 35, f"summary of {len(summary)} characters: {summary}")
        english = " ".join(" ".join(p.text.split()) for p in component.findall("description/p")
                           if not p.attrib)
        check("only available in Croatian" in english, "no word on the language")
        for shot in component.findall("screenshots/screenshot"):
            check(shot.find("caption") is not None, "a screenshot without a caption")

    report()


def report():
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("PASS: the installed files, the menu entry, its program, icons and software-centre "
          "entry agree")
    sys.exit(0)


if __name__ == "__main__":
    main()
