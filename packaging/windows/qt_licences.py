#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The notices of the third-party code inside the Qt libraries that the Windows packages carry.

Qt names each third-party component of its source in qt_attribution.json files; which of them
a library holds depends on what was configured in. So the notices follow what was compiled:

  record   after Qt is built: for every library and plugin, the files of Qt's source it was
           made from (ninja's inputs, and the headers and included files in its deps log), with
           the attribution files and the licence texts they name; kept beside the installed Qt.
  notices  at package time: the components whose files went into the shipped libraries, each
           with its notice in licence/qt-<id>.txt, and the list for licence/README.txt.
  check    the packaged tree: every component built into a shipped Qt library has its notice,
           and no third-party file built in is left without a component.

  qt_licences.py record --source DIR --build DIR --output DIR
  qt_licences.py notices --record DIR --links FILE --output DIR --list FILE BINARY...
  qt_licences.py check --record DIR --links FILE --installed DIR
"""

import argparse
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import textwrap

ATTRIBUTION = "qt_attribution.json"


# --- record -------------------------------------------------------------------------------

def ninja(build, *arguments):
    return subprocess.run(["ninja", "-C", build, *arguments], check=True, text=True,
                          stdout=subprocess.PIPE).stdout


def deps_log(build):
    """Each output's dependencies from ninja's deps log (headers and #included files)."""
    deps, current = {}, None
    for line in ninja(build, "-t", "deps").splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            current = line.split(": #deps", 1)[0]
            deps[current] = []
        elif current is not None:
            deps[current].append(line.strip())
    return deps


def record(source, build, output):
    source = os.path.realpath(source)
    build = os.path.realpath(build)
    deps = deps_log(build)

    def in_source(path):
        path = os.path.realpath(os.path.join(build, path))
        if path.startswith(source + os.sep):
            return os.path.relpath(path, source)
        return None

    binaries = []
    for folder, _, names in os.walk(build):
        for name in names:
            relative = os.path.relpath(os.path.join(folder, name), build)
            if name.endswith(".dll") and (relative.startswith("bin" + os.sep)
                                          or relative.startswith("plugins" + os.sep)):
                binaries.append(relative)
    if not binaries:
        sys.exit(f"no libraries or plugins in {build}")
    os.makedirs(os.path.join(output, "built"), exist_ok=True)
    for binary in sorted(binaries):
        inputs = shlex.split(ninja(build, "-t", "inputs", binary))
        files = set()
        for path in inputs:
            files.add(path)
            files.update(deps.get(path, ()))
        built = sorted({p for p in map(in_source, files) if p is not None})
        if not built:
            sys.exit(f"ninja names no source files for {binary}")
        target = os.path.join(output, "built", binary + ".txt")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8") as out:
            out.write("".join(line + "\n" for line in built))

    # The attribution files and every text they name, and Qt's licence texts by SPDX id.
    kept = os.path.join(output, "source")
    for folder, _, names in os.walk(source):
        if ATTRIBUTION not in names:
            continue
        relative = os.path.relpath(folder, source)
        wanted = [ATTRIBUTION]
        for component in read_attribution(os.path.join(folder, ATTRIBUTION)):
            wanted += licence_file_names(component)
            if component.get("CopyrightFile"):
                wanted.append(component["CopyrightFile"])
        for name in wanted:
            path = os.path.normpath(os.path.join(relative, name))
            if os.path.isfile(os.path.join(source, path)):
                os.makedirs(os.path.dirname(os.path.join(kept, path)), exist_ok=True)
                shutil.copyfile(os.path.join(source, path), os.path.join(kept, path))
    if os.path.isdir(os.path.join(source, "LICENSES")):
        shutil.copytree(os.path.join(source, "LICENSES"), os.path.join(kept, "LICENSES"),
                        dirs_exist_ok=True)


# --- reading the record -------------------------------------------------------------------

def read_attribution(path):
    # Some of Qt's attribution files break lines inside strings.
    with open(path, encoding="utf-8") as f:
        data = json.loads(f.read(), strict=False)
    return data if isinstance(data, list) else [data]


def words(value):
    """A field that is one string of space-separated names or a list of them."""
    if value is None:
        return []
    if isinstance(value, str):
        return value.split()
    return [w for item in value for w in item.split()]


def licence_file_names(component):
    names = []
    if component.get("LicenseFile"):
        names.append(component["LicenseFile"])
    names += component.get("LicenseFiles", [])
    return names


def lines(value):
    if value is None:
        return []
    return [value] if isinstance(value, str) else list(value)


class Component:
    def __init__(self, folder, fields):
        self.folder = folder  # the attribution file's folder, relative to Qt's source
        self.fields = fields
        self.id = fields.get("Id") or fields["Name"]
        self.name = fields.get("Name", self.id)
        base = os.path.normpath(os.path.join(folder, fields.get("Path", ".")))
        files = words(fields.get("Files"))
        # Without Files, a component is the whole of its folder.
        self.files = {os.path.normpath(os.path.join(base, f)) for f in files}
        self.tree = None if files else base

    def covers(self, path):
        if self.tree is not None:
            return self.tree == "." or path == self.tree or path.startswith(self.tree + "/")
        return path in self.files

    @property
    def file_name(self):
        return "qt-" + re.sub(r"[^A-Za-z0-9._-]", "-", self.id) + ".txt"

    @property
    def licence(self):
        licence = self.fields.get("License", "")
        spdx = self.fields.get("LicenseId")
        return f"{licence} ({spdx})" if spdx and spdx != licence else licence


def components(record_dir):
    kept = os.path.join(record_dir, "source")
    found = []
    for folder, _, names in os.walk(kept):
        if ATTRIBUTION in names:
            relative = os.path.relpath(folder, kept).replace(os.sep, "/")
            for fields in read_attribution(os.path.join(folder, ATTRIBUTION)):
                found.append(Component(relative, fields))
    found.sort(key=lambda c: (c.folder, c.id))
    return found


def links(path):
    """Our table of files of Qt's source whose component the attribution files name only
    through another file (the original it was generated from, a file it belongs with): the
    built file, then the files it counts as."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].split()
            if line:
                table.setdefault(line[0], []).extend(line[1:])
    return table


def build_script(path):
    """Qt's build system (its cmake folder, CMake scripts): inputs of the build's own steps,
    never part of a library."""
    name = path.rsplit("/", 1)[-1]
    return (path.startswith("cmake/") or name == "CMakeLists.txt" or name.endswith(".cmake")
            or name.endswith(".cmake.in"))


def built_files(record_dir, binaries, table):
    """The files of Qt's source each shipped binary was made from, with those they count as."""
    built = {}
    for binary in binaries:
        path = os.path.join(record_dir, "built", binary + ".txt")
        if not os.path.isfile(path):
            sys.exit(f"{binary}: Qt's build recorded nothing for it ({path} is missing)")
        with open(path, encoding="utf-8") as f:
            files = {line.strip() for line in f if line.strip() and not build_script(line.strip())}
        for file in list(files):
            files.update(table.get(file, ()))
        built[binary] = files
    return built


def select(record_dir, binaries, table):
    """The components built into the binaries: {component: sorted files}, and the third-party
    files built in that no component covers."""
    found = components(record_dir)
    chosen, uncovered = {}, set()
    for files in built_files(record_dir, binaries, table).values():
        for file in files:
            covering = [c for c in found if c.covers(file)]
            for c in covering:
                chosen.setdefault(c, set()).add(file)
            if not covering and "3rdparty" in file.split("/") and file not in table:
                uncovered.add(file)
    return {c: sorted(f) for c, f in chosen.items()}, sorted(uncovered)


def licence_texts(record_dir, component):
    """The licence texts of a component: the files it names, or else Qt's texts of its SPDX
    ids (for code whose attribution names no file, such as public-domain code)."""
    kept = os.path.join(record_dir, "source")
    names = [os.path.normpath(os.path.join(component.folder, n))
             for n in licence_file_names(component.fields)]
    if component.fields.get("CopyrightFile"):
        names.insert(0, os.path.normpath(os.path.join(component.folder,
                                                      component.fields["CopyrightFile"])))
    if not names:
        ids = re.findall(r"[A-Za-z0-9.+-]+", component.fields.get("LicenseId", ""))
        names = [os.path.join("LICENSES", i + ".txt") for i in ids
                 if i not in ("AND", "OR", "WITH")]
    texts = []
    for name in names:
        path = os.path.join(kept, name)
        if not os.path.isfile(path):
            sys.exit(f"{component.id}: its licence text {name} is not in Qt's source")
        with open(path, encoding="utf-8", errors="replace") as f:
            texts.append(f.read().strip())
    if not texts:
        sys.exit(f"{component.id}: no licence text")
    return texts


def notice(record_dir, component, files):
    head = [component.name, "=" * len(component.name), ""]
    if component.fields.get("QtUsage"):
        head += textwrap.wrap("Used in Qt: " + component.fields["QtUsage"], 76) + [""]
    if component.tree is not None:
        # A whole library: its folder, not its hundreds of files.
        head += [f"Built into the shipped libraries: {len(files)} files of Qt's source in",
                 "    " + component.tree, ""]
    else:
        head += ["Files of Qt's source built into the shipped libraries:"]
        head += ["    " + f for f in files] + [""]
    head += [line for line in lines(component.fields.get("Copyright"))] + [""]
    head += textwrap.wrap("Licence: " + component.licence, 76) + [""]
    return "\n".join(head) + "\n" + "\n\n".join(licence_texts(record_dir, component)) + "\n"


# --- notices ------------------------------------------------------------------------------

def write_notices(record_dir, table, binaries, output, list_file):
    chosen, uncovered = select(record_dir, binaries, table)
    if uncovered:
        sys.exit("third-party files built into Qt with no component in Qt's attribution "
                 "files:\n  " + "\n  ".join(uncovered))
    os.makedirs(output, exist_ok=True)
    entries = []
    for component in sorted(chosen, key=lambda c: c.name.lower()):
        with open(os.path.join(output, component.file_name), "w", encoding="utf-8") as out:
            out.write(notice(record_dir, component, chosen[component]))
        entries.append(textwrap.fill(f"{component.name}, {component.licence}: "
                                     f"{component.file_name}", 76, initial_indent="  - ",
                                     subsequent_indent="    ", break_long_words=False,
                                     break_on_hyphens=False))
    with open(list_file, "w", encoding="utf-8") as out:
        out.write("\n".join(entries) + "\n")


# --- check --------------------------------------------------------------------------------

def shipped_binaries(record_dir, installed):
    """The shipped Qt libraries and plugins, as Qt's build named them: bin/Qt6*.dll, and the
    plugins in the folders beside the program."""
    binaries, problems = [], []
    bin_dir = os.path.join(installed, "bin")
    for folder, _, names in os.walk(bin_dir):
        for name in sorted(names):
            if not name.lower().endswith(".dll"):
                continue
            relative = os.path.relpath(os.path.join(folder, name), bin_dir).replace(os.sep, "/")
            qt_name = ("bin/" + relative) if "/" not in relative else ("plugins/" + relative)
            recorded = os.path.isfile(os.path.join(record_dir, "built", qt_name + ".txt"))
            if recorded:
                binaries.append(qt_name)
            elif "/" in relative or name.startswith("Qt6"):
                problems.append(f"{relative}: shipped, but Qt's build recorded nothing for it")
    return binaries, problems


def check(record_dir, table, installed):
    binaries, problems = shipped_binaries(record_dir, installed)
    if not binaries:
        problems.append("no Qt library is shipped")
    chosen, uncovered = select(record_dir, binaries, table)
    problems += [f"{f}: a third-party file built in, with no component" for f in uncovered]
    licence = os.path.join(installed, "licence")
    readme_path = os.path.join(licence, "README.txt")
    readme = open(readme_path, encoding="utf-8").read() if os.path.isfile(readme_path) else ""
    for component, files in sorted(chosen.items(), key=lambda i: i[0].id):
        path = os.path.join(licence, component.file_name)
        what = f"{component.id} (built in from {files[0]})"
        if not os.path.isfile(path):
            problems.append(f"{what}: no notice, licence/{component.file_name} is missing")
            continue
        text = open(path, encoding="utf-8").read()
        for line in lines(component.fields.get("Copyright")):
            if line not in text:
                problems.append(f"{what}: its notice lacks \"{line}\"")
        for licence_text in licence_texts(record_dir, component):
            if licence_text not in text:
                problems.append(f"{what}: its notice lacks its licence text")
        if component.file_name not in readme:
            problems.append(f"{what}: licence/README.txt does not list it")
    for problem in problems:
        print("FAIL: " + problem)
    print(f"{len(chosen)} components in {len(binaries)} shipped Qt binaries, "
          f"{len(problems)} problems")
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("record")
    p.add_argument("--source", required=True)
    p.add_argument("--build", required=True)
    p.add_argument("--output", required=True)
    p = sub.add_parser("notices")
    p.add_argument("--record", required=True)
    p.add_argument("--links", required=True)
    p.add_argument("--output", required=True)
    p.add_argument("--list", required=True)
    p.add_argument("binaries", nargs="+")
    p = sub.add_parser("check")
    p.add_argument("--record", required=True)
    p.add_argument("--links", required=True)
    p.add_argument("--installed", required=True)
    a = parser.parse_args()
    if a.command == "record":
        record(a.source, a.build, a.output)
        return 0
    if a.command == "notices":
        write_notices(a.record, links(a.links), a.binaries, a.output, a.list)
        return 0
    return check(a.record, links(a.links), a.installed)


if __name__ == "__main__":
    sys.exit(main())
