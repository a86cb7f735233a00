#!/usr/bin/env python3
"""Holds CONTRIBUTING.md's layer table to the build's own dependency lines.

Every library the table names must be a layer the build makes (a
noxa_layer(...) call, the ports' include root, or the page's module), and its
"may use" column must name exactly what the build links it to, no more and no
less. Usage: layer_table.py REPOSITORY_ROOT
"""
import os
import re
import sys

NOTHING = {"", "the standard library", "nothing"}


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return f.read()


def cmake_calls(text, name):
    """The argument words of every call of `name` in a CMake file."""
    text = re.sub(r"#[^\n]*", "", text)
    return [m.group(1).split() for m in re.finditer(r"\b" + name + r"\(([^)]*)\)", text)]


def build_layers(root):
    """{library: (folder, set of what it links)} from the build files."""
    top = read(root, "CMakeLists.txt")
    groups = {}  # interface libraries that only gather others, as noxa_core
    for args in cmake_calls(top, "target_link_libraries"):
        if len(args) > 2 and args[1] == "INTERFACE":
            groups[args[0]] = args[2:]

    def expand(names):
        out = set()
        for n in names:
            out |= expand(groups[n]) if n in groups else {n}
        return out

    layers = {}

    def add(library, folder, links):
        if library in layers and layers[library] != (folder, links):
            sys.exit(f"{library} is made twice with different links in CMakeLists.txt")
        layers[library] = (folder, links)

    for args in cmake_calls(top, "noxa_layer"):
        library, folder, rest = args[0], "src/" + args[1], args[2:]
        links = rest[rest.index("DEPENDS") + 1:] if "DEPENDS" in rest else []
        add(library, folder, expand(links))
    for args in cmake_calls(top, "noxa_layer_root"):
        if args[2] == "INTERFACE":  # a layer of headers alone
            add(args[0], "src/" + args[1], set())
    module = read(root, "web/module/CMakeLists.txt")
    for args in cmake_calls(module, "target_link_libraries"):
        if args[0] == "noxa_core_module":
            # noxa_web_* are the third-party libraries built for the page.
            add(args[0], "web/module", expand(a for a in args[2:] if not a.startswith("noxa_web_")))
    # The format library's rooms gathered: a row of its own, and the name
    # "format" in a row stands for all of them.
    if "noxa_format" in groups:
        add("noxa_format", "src/format", expand(groups["noxa_format"]))
    return layers, groups


def table_rows(root):
    """(folder, library, may use) of each row of CONTRIBUTING.md's layer table."""
    lines = read(root, "CONTRIBUTING.md").split("\n")
    start = next(i for i, l in enumerate(lines) if l.startswith("| folder | library |"))
    rows = []
    for line in lines[start + 2:]:
        if not line.startswith("|"):
            break
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        rows.append((cells[0].strip("`"), cells[1].strip("`"), cells[-1]))
    return rows


def may_use(cell, library_of_folder, expand):
    """The libraries a "may use" cell names: folder names, and Qt's modules."""
    cell = re.sub(r"\([^)]*\)", "", cell)
    names, qt = set(), False
    for item in re.split(r",|;|\band\b", cell):
        item = item.strip()
        if item in NOTHING:
            continue
        if item.startswith("Qt "):
            qt, item = True, item[3:]
        if qt and re.fullmatch(r"[A-Z]\w*", item):
            names.add("Qt6::" + item)
        elif item in library_of_folder:
            names |= expand([library_of_folder[item]])
        else:
            names.add("?" + item)  # names no layer: reported as a difference
    return names


def main():
    root = sys.argv[1]
    layers, groups = build_layers(root)

    def expand(names):
        out = set()
        for n in names:
            out |= expand(groups[n]) if n in groups else {n}
        return out

    rows = [r for r in table_rows(root) if r[1]]  # rows with no library: the page's JavaScript
    library_of_folder = {os.path.basename(folder): library for folder, library, _ in rows}
    library_of_folder["core"] = "noxa_core"
    faults = []
    table = {library: (folder, may_use(cell, library_of_folder, expand)) for folder, library, cell in rows}
    for library in sorted(set(layers) - set(table)):
        faults.append(f"{library}: the build makes it, the table has no row for it")
    for library in sorted(set(table) - set(layers)):
        faults.append(f"{library}: in the table, but the build makes no such layer")
    for library in sorted(set(table) & set(layers)):
        (folder, uses), (build_folder, links) = table[library], layers[library]
        if folder != build_folder:
            faults.append(f"{library}: the table says {folder}, the build {build_folder}")
        if uses != links:
            extra, missing = sorted(uses - links), sorted(links - uses)
            faults.append(f"{library}: may use differs; only in the table {extra}, only in the build {missing}")
    for fault in faults:
        print(fault)
    print(f"{len(table)} layers checked, {len(faults)} differences")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
