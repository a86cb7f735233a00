#!/usr/bin/env python3
"""Holds the format library's rooms to their order, from the ground up.

The rooms are the noxa_layer(noxa_format_* format/...) calls of
CMakeLists.txt, in the order they stand there: each may link only rooms
above it in the file (below it in the library), the ground rooms come in
the order GROUND names, and no room links anything but other rooms. Every
include of a room's files names its own room or one it links, directly or
through another; no file lies in src/format outside a room; the system's
own headers are included only where READS_FILES says; and the page's module
links no layer that writes files (noxa_system_files).
Usage: format_rooms.py REPOSITORY_ROOT
"""
import os
import re
import sys

GROUND = ["pixels", "containers", "decoding", "reading", "coding", "editing"]
# The one place the format library asks the system what a path is: the
# reader of the files it is given (a folder or a FIFO is refused before it is
# read).
READS_FILES = {"src/format/containers/input_file.cpp"}
SYSTEM_HEADER = re.compile(r'#include <(unistd|fcntl|dirent|signal)\.h>|#include <sys/')
INCLUDE = re.compile(r'#include "format/([a-z_]+)/')


def cmake_calls(text, name):
    text = re.sub(r"#[^\n]*", "", text)
    return [m.group(1).split() for m in re.finditer(r"\b" + name + r"\(([^)]*)\)", text)]


def main():
    root = sys.argv[1]
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        top = f.read()
    faults = []
    order, links = [], {}
    library_room = {}
    for args in cmake_calls(top, "noxa_layer"):
        if args[1].startswith("format/"):
            room = args[1].split("/", 1)[1]
            library_room[args[0]] = room
            rest = args[2:]
            links[room] = rest[rest.index("DEPENDS") + 1:] if "DEPENDS" in rest else []
            order.append(room)
    for room in order:
        for library in links[room]:
            other = library_room.get(library)
            if other is None:
                faults.append(f"format/{room} links {library}, which is not a room of the format library")
            elif order.index(other) >= order.index(room):
                faults.append(f"format/{room} links format/{other}, which stands after it")
    ground = [room for room in order if room in GROUND]
    if ground != GROUND:
        faults.append(f"the ground rooms stand as {ground}, not {GROUND}")

    def reach(room, seen=None):
        seen = set() if seen is None else seen
        for library in links.get(room, []):
            other = library_room.get(library)
            if other and other not in seen:
                seen.add(other)
                reach(other, seen)
        return seen

    folder = os.path.join(root, "src", "format")
    for entry in sorted(os.listdir(folder)):
        if not os.path.isdir(os.path.join(folder, entry)):
            faults.append(f"src/format/{entry} lies outside every room")
        elif entry not in links:
            faults.append(f"src/format/{entry} is a room the build does not make")
    for room in order:
        allowed = reach(room) | {room}
        room_folder = os.path.join(folder, room)
        for name in sorted(os.listdir(room_folder)):
            path = f"src/format/{room}/{name}"
            with open(os.path.join(room_folder, name), encoding="utf-8") as f:
                text = f.read()
            for other in sorted(set(INCLUDE.findall(text)) - allowed):
                faults.append(f"{path} includes format/{other}, which format/{room} does not link")
            if "system_files/" in text and "#include \"system_files/" in text:
                faults.append(f"{path} includes the system's files layer")
            if SYSTEM_HEADER.search(text) and path not in READS_FILES:
                faults.append(f"{path} includes a header of the system's own")
    with open(os.path.join(root, "web", "module", "CMakeLists.txt"), encoding="utf-8") as f:
        module = f.read()
    if "noxa_system_files" in re.sub(r"#[^\n]*", "", module):
        faults.append("the page's module links noxa_system_files")
    for args in cmake_calls(top, "noxa_layer"):
        if args[0] in ("noxa_image_files", "noxa_pack", "noxa_tool_options") and "noxa_system_files" in args:
            faults.append(f"{args[0]}, which the page compiles, links noxa_system_files")
    for fault in faults:
        print(fault)
    print(f"{len(order)} rooms checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
