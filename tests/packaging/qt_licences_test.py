#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The notices of the code inside the shipped Qt (packaging/windows/qt_licences.py), on a small
made-up Qt: a record of what two libraries and a plugin were made from, and attribution files of
the forms Qt uses (one object or a list; Files as a string or a list; Path; a whole folder; no
licence file). Only the components whose files went into the shipped binaries get a notice, and
a shipped tree missing any of their notices fails the check.

  qt_licences_test.py <qt_licences.py>
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

# What the made-up Qt's build recorded: the files of its source each binary was made from.
BUILT = {
    "bin/Qt6Core.dll": ["src/corelib/global/qglobal.cpp", "src/3rdparty/zlib/src/inflate.c",
                        "src/3rdparty/md5/md5.h"],
    "bin/Qt6Gui.dll": ["src/gui/painting/qimagescale.cpp", "src/gui/painting/qbrush.cpp",
                       "src/gui/painting/webgradients.cpp",
                       "src/3rdparty/freetype/src/gzip/ftgzip.c",
                       # Inputs of the build's own steps, not of the library.
                       "cmake/3rdparty/kwin/FindLibdrm.cmake", "src/gui/CMakeLists.txt"],
    "plugins/platforms/qwindows.dll": ["src/plugins/platforms/windows/qwindowscontext.cpp"],
    # Built, but not shipped: its components are not in the packages.
    "plugins/imageformats/qjpeg.dll": ["src/3rdparty/libjpeg/src/jdapimin.c"],
}
SHIPPED = ["bin/Qt6Core.dll", "bin/Qt6Gui.dll", "plugins/platforms/qwindows.dll"]

ATTRIBUTIONS = {
    # A list, Files as a string; qregion.cpp is not built.
    "src/gui/painting": [
        {"Id": "smooth-scaling-algorithm", "Name": "Smooth Scaling Algorithm",
         "Files": "qimagescale.cpp", "License": "BSD 2-clause and Imlib2 License",
         "LicenseId": "BSD-2-Clause AND Imlib2", "LicenseFile": "QIMAGETRANSFORM_LICENSE.txt",
         "Copyright": ["Copyright (C) 2004, 2005 Daniel M. Duley.",
                       "(C) Carsten Haitzler and various contributors."]},
        {"Id": "xserverhelper", "Name": "X Server helper", "Files": "qregion.cpp",
         "License": "X11 License", "LicenseId": "X11", "LicenseFile": "XCONSORTIUM_LICENSE.txt",
         "Copyright": "Copyright (c) 1987, 1988 X Consortium"}],
    # Named by the original our table maps webgradients.cpp to.
    "util/gradientgen": {"Id": "webgradients", "Name": "WebGradients",
                         "Files": "webgradients.css", "License": "MIT License",
                         "LicenseId": "MIT", "LicenseFile": "WEBGRADIENTS_LICENSE.txt",
                         "Copyright": "Copyright (c) 2017 itmeo"},
    # No Files: the whole folder.
    "src/3rdparty/zlib": {"Id": "zlib", "Name": "Data Compression Library (zlib)",
                          "License": "zlib License", "LicenseId": "Zlib",
                          "LicenseFile": "LICENSE",
                          "Copyright": "(C) 1995-2024 Jean-loup Gailly and Mark Adler"},
    # No licence file: Qt's text of its SPDX id.
    "src/3rdparty/md5": {"Id": "md5", "Name": "MD5", "License": "Public Domain",
                         "LicenseId": "CC0-1.0", "Copyright": "Written by Colin Plumb in 1993"},
    # The whole folder, and a Path within it with a notice of its own.
    "src/3rdparty/freetype": [
        {"Id": "freetype", "Name": "FreeType", "License": "Freetype Project License",
         "LicenseId": "FTL", "LicenseFile": "LICENSE.txt",
         "Copyright": "Copyright (C) 2006-2024 by David Turner"},
        {"Id": "freetype-zlib", "Name": "zlib in FreeType", "Path": "src/gzip",
         "License": "zlib License", "LicenseId": "Zlib", "LicenseFile": "ZLIB-LICENSE.txt",
         "Copyright": "Copyright (C) 1995-2022 Jean-loup Gailly and Mark Adler"},
        {"Id": "freetype-bdf", "Name": "BDF driver", "Path": "src/bdf",
         "License": "MIT License", "LicenseId": "MIT", "LicenseFile": "BDF-LICENSE.txt",
         "Copyright": "Copyright (C) 2000 Computing Research Labs"}],
    # CMake's find modules, which the build runs.
    "cmake/3rdparty/kwin": {"Id": "kwin", "Name": "KWin", "License": "BSD 3-Clause License",
                            "LicenseId": "BSD-3-Clause", "LicenseFile": "COPYING-CMAKE-SCRIPTS",
                            "Copyright": "Copyright 2014 Alex Merry"},
    # Files as a list, built only into a plugin that is not shipped.
    "src/3rdparty/libjpeg": {"Id": "libjpeg", "Name": "LibJPEG-turbo",
                             "License": "IJG License", "LicenseId": "IJG",
                             "LicenseFiles": ["LICENSE"], "Copyright": ["Copyright (C) 1991 IJG"]},
}
EXPECTED = {"smooth-scaling-algorithm", "webgradients", "zlib", "md5", "freetype",
            "freetype-zlib"}
LINKS = "src/gui/painting/webgradients.cpp util/gradientgen/webgradients.css\n"


def run(*arguments):
    return subprocess.run([sys.executable, SCRIPT, *arguments], text=True,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


class QtLicences(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="qt-licences-")
        self.record = os.path.join(self.dir, "record")
        self.links = os.path.join(self.dir, "links.txt")
        with open(self.links, "w") as f:
            f.write(LINKS)
        self.built = {binary: list(files) for binary, files in BUILT.items()}
        self.attributions = json.loads(json.dumps(ATTRIBUTIONS))

    def tearDown(self):
        shutil.rmtree(self.dir)

    def write_record(self):
        shutil.rmtree(self.record, ignore_errors=True)
        for binary, files in self.built.items():
            path = os.path.join(self.record, "built", binary + ".txt")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write("".join(file + "\n" for file in files))
        source = os.path.join(self.record, "source")
        for folder, data in self.attributions.items():
            os.makedirs(os.path.join(source, folder), exist_ok=True)
            with open(os.path.join(source, folder, "qt_attribution.json"), "w") as f:
                json.dump(data, f)
            for c in data if isinstance(data, list) else [data]:
                for name in [c.get("LicenseFile")] + c.get("LicenseFiles", []):
                    if name:
                        with open(os.path.join(source, folder, name), "w") as f:
                            f.write(f"The licence text of {c['Id']}.\n")
        os.makedirs(os.path.join(source, "LICENSES"), exist_ok=True)
        with open(os.path.join(source, "LICENSES", "CC0-1.0.txt"), "w") as f:
            f.write("Creative Commons Zero.\n")

    def package(self):
        """A shipped tree as the packages have it: bin with the libraries and plugins, and
        licence with the notices and README.txt listing them."""
        self.write_record()
        self.tree = os.path.join(self.dir, "tree")
        shutil.rmtree(self.tree, ignore_errors=True)
        for binary in SHIPPED:
            path = os.path.join(self.tree, "bin", binary.split("/", 1)[1] if
                                binary.startswith("plugins/") else os.path.basename(binary))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "w").close()
        open(os.path.join(self.tree, "bin", "libstdc++-6.dll"), "w").close()
        licence = os.path.join(self.tree, "licence")
        listing = os.path.join(self.dir, "list.txt")
        result = run("notices", "--record", self.record, "--links", self.links,
                     "--output", licence, "--list", listing, *SHIPPED)
        if result.returncode == 0:
            shutil.copyfile(listing, os.path.join(licence, "README.txt"))
        return result

    def check(self):
        return run("check", "--record", self.record, "--links", self.links,
                   "--installed", self.tree)

    def notices(self):
        return {name[3:-4] for name in os.listdir(os.path.join(self.tree, "licence"))
                if name.startswith("qt-")}

    def test_the_notices_are_those_of_the_components_built_in(self):
        result = self.package()
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertEqual(self.notices(), EXPECTED)
        with open(os.path.join(self.tree, "licence", "qt-smooth-scaling-algorithm.txt")) as f:
            text = f.read()
        for part in ["Smooth Scaling Algorithm", "src/gui/painting/qimagescale.cpp",
                     "Copyright (C) 2004, 2005 Daniel M. Duley.",
                     "(C) Carsten Haitzler and various contributors.",
                     "BSD-2-Clause AND Imlib2",
                     "The licence text of smooth-scaling-algorithm."]:
            self.assertIn(part, text)
        with open(os.path.join(self.tree, "licence", "qt-md5.txt")) as f:
            self.assertIn("Creative Commons Zero.", f.read())
        with open(os.path.join(self.tree, "licence", "README.txt")) as f:
            readme = f.read()
        for component in EXPECTED:
            self.assertIn(f"qt-{component}.txt", readme)
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_a_component_built_in_without_its_notice_fails_the_check(self):
        # Each way a notice can be missing from the shipped tree.
        def remove(name):
            os.remove(os.path.join(self.tree, "licence", name))

        def edit(name, old, new):
            path = os.path.join(self.tree, "licence", name)
            with open(path) as f:
                text = f.read()
            self.assertIn(old, text)
            with open(path, "w") as f:
                f.write(text.replace(old, new))

        cases = [
            ("no notice file", lambda: remove("qt-webgradients.txt"), "webgradients"),
            ("a notice without one of its copyright lines",
             lambda: edit("qt-smooth-scaling-algorithm.txt",
                          "(C) Carsten Haitzler and various contributors.", ""),
             "smooth-scaling-algorithm"),
            ("a notice without its licence text",
             lambda: edit("qt-freetype-zlib.txt", "The licence text of freetype-zlib.", ""),
             "freetype-zlib"),
            ("README.txt without it", lambda: edit("README.txt", "qt-md5.txt", ""), "md5"),
        ]
        for what, damage, component in cases:
            with self.subTest(what):
                self.assertEqual(self.package().returncode, 0)
                damage()
                result = self.check()
                self.assertNotEqual(result.returncode, 0, result.stdout)
                self.assertIn(f"FAIL: {component} ", result.stdout)

    def test_what_is_built_in_decides(self):
        # A file more or less in a shipped binary adds or drops its component.
        cases = [
            ("qregion.cpp built into Qt6Gui.dll", "bin/Qt6Gui.dll", "src/gui/painting/qregion.cpp",
             EXPECTED | {"xserverhelper"}),
            ("webgradients.cpp no longer built", "bin/Qt6Gui.dll",
             "-src/gui/painting/webgradients.cpp", EXPECTED - {"webgradients"}),
            ("a file of FreeType's BDF driver built into the plugin",
             "plugins/platforms/qwindows.dll", "src/3rdparty/freetype/src/bdf/bdflib.c",
             EXPECTED | {"freetype-bdf"}),
        ]
        for what, binary, change, expected in cases:
            with self.subTest(what):
                self.built = {b: list(f) for b, f in BUILT.items()}
                if change.startswith("-"):
                    self.built[binary].remove(change[1:])
                else:
                    self.built[binary].append(change)
                result = self.package()
                self.assertEqual(result.returncode, 0, result.stdout)
                self.assertEqual(self.notices(), expected)

    def test_a_third_party_file_without_a_component_fails(self):
        self.built["bin/Qt6Gui.dll"].append("src/3rdparty/unlisted/unlisted.c")
        result = self.package()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("src/3rdparty/unlisted/unlisted.c", result.stdout)
        # The check finds it too, in a tree made before the file was built in.
        self.built["bin/Qt6Gui.dll"].pop()
        self.assertEqual(self.package().returncode, 0)
        self.built["bin/Qt6Gui.dll"].append("src/3rdparty/unlisted/unlisted.c")
        self.write_record()
        result = self.check()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("src/3rdparty/unlisted/unlisted.c", result.stdout)

    def test_a_shipped_qt_binary_without_a_record_fails_the_check(self):
        self.assertEqual(self.package().returncode, 0)
        os.makedirs(os.path.join(self.tree, "bin", "imageformats"))
        open(os.path.join(self.tree, "bin", "imageformats", "qico.dll"), "w").close()
        result = self.check()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("imageformats/qico.dll", result.stdout)

    def test_a_licence_text_missing_from_the_source_fails(self):
        self.write_record()
        os.remove(os.path.join(self.record, "source", "src/3rdparty/zlib/LICENSE"))
        result = run("notices", "--record", self.record, "--links", self.links,
                     "--output", os.path.join(self.dir, "out"), "--list",
                     os.path.join(self.dir, "list.txt"), *SHIPPED)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("zlib", result.stdout)


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main(verbosity=2)
