#!/usr/bin/python3
"""Compares the files the page's core made with noxatool's, reading both
with Pillow, a reader independent of the encoders. Reads a JSON list of
pairs on standard input, {"kind", "page", "noxatool"}, and prints a JSON
list of the differences found, each in words ("[] when all are the same").

  still      two pictures (PNG, WebP): the same size and RGBA pixels; two
             paletted PNGs also the same palette, indices and transparency
  animation  two animated GIF or WebP files: the same canvas, loop count,
             and frames of the same durations and RGBA pixels
  raw        the page's pixels as raw RGBA bytes ("width" and "height" given)
             against noxatool's PNG of the frame: the same RGBA pixels
  zip        the page's ZIP against the folder noxatool export wrote: the
             same file names, the same list file (its Resource line names
             the file as the page knows it), every other file the same
             bytes (a PNG that differs is also compared as a still)
"""

import io
import json
import os
import sys
import zipfile

from PIL import Image, ImageSequence


def rgba(image):
    return image.convert("RGBA").tobytes()


def entry_alphas(image):
    """A paletted picture's 256 entries' alpha, however the file says it."""
    alphas = bytearray(b"\xff" * 256)
    given = image.info.get("transparency")
    if isinstance(given, int):
        alphas[given] = 0
    elif given is not None:
        alphas[:len(given)] = given
    return bytes(alphas)


def first_difference(a, b, width):
    for i in range(0, min(len(a), len(b)), 4):
        if a[i:i + 4] != b[i:i + 4]:
            p = i // 4
            return f"pixel {p % width},{p // width}: page {tuple(a[i:i + 4])}, noxatool {tuple(b[i:i + 4])}"
    return "the pixel counts differ"


def same_still(page, noxatool, name):
    a, b = Image.open(page), Image.open(noxatool)
    if a.size != b.size:
        return [f"{name}: page {a.size}, noxatool {b.size}"]
    problems = []
    if (a.mode == "P") != (b.mode == "P"):
        problems.append(f"{name}: page mode {a.mode}, noxatool {b.mode}")
    elif a.mode == "P":
        if a.getpalette() != b.getpalette():
            problems.append(f"{name}: the palettes differ")
        if a.tobytes() != b.tobytes():
            problems.append(f"{name}: the indices differ")
        if entry_alphas(a) != entry_alphas(b):
            problems.append(f"{name}: the transparent entries differ")
    pa, pb = rgba(a), rgba(b)
    if pa != pb:
        problems.append(f"{name}: {first_difference(pa, pb, a.size[0])}")
    return problems


def frames_of(path):
    image = Image.open(path)
    frames = []
    for frame in ImageSequence.Iterator(image):
        pixels = rgba(frame)  # loads the frame, and with it its duration
        frames.append((frame.info.get("duration", 0), pixels))
    return image.size, image.info.get("loop", None), frames


def same_animation(page, noxatool, name):
    (size_a, loop_a, frames_a), (size_b, loop_b, frames_b) = frames_of(page), frames_of(noxatool)
    if (size_a, loop_a, len(frames_a)) != (size_b, loop_b, len(frames_b)):
        return [f"{name}: page {size_a}, loop {loop_a}, {len(frames_a)} frames; "
                f"noxatool {size_b}, loop {loop_b}, {len(frames_b)} frames"]
    problems = []
    for i, ((duration_a, pixels_a), (duration_b, pixels_b)) in enumerate(zip(frames_a, frames_b)):
        if duration_a != duration_b:
            problems.append(f"{name}: frame {i} lasts {duration_a} ms on the page, {duration_b} ms in noxatool's")
        if pixels_a != pixels_b:
            problems.append(f"{name}: frame {i}: {first_difference(pixels_a, pixels_b, size_a[0])}")
    return problems


def same_raw(page, noxatool, name, width, height):
    with open(page, "rb") as f:
        mine = f.read()
    theirs = Image.open(noxatool)
    if theirs.size != (width, height):
        return [f"{name}: page {width} x {height}, noxatool {theirs.size}"]
    expected = rgba(theirs)
    return [] if mine == expected else [f"{name}: {first_difference(mine, expected, width)}"]


def same_zip(page, folder, name):
    archive = zipfile.ZipFile(page)
    written = sorted(os.path.relpath(os.path.join(top, f), folder).replace(os.sep, "/")
                     for top, _, files in os.walk(folder) for f in files)
    # noxatool's folder is named after the file ("ball.tgp"); the ZIP's top
    # folder after its stem and kind ("ball-tgp"), to unpack beside the file.
    file_folder = written[0].split("/")[0] if written else ""
    stem, dot, kind = file_folder.rpartition(".")
    zip_folder = f"{stem}-{kind}" if dot else f"{file_folder}-frames"
    in_zip = {}
    for entry in archive.namelist():
        top, _, rest = entry.partition("/")
        in_zip[f"{file_folder}/{rest}" if top == zip_folder else entry] = entry
    names = sorted(in_zip)
    if names != written:
        return [f"{name}: the ZIP holds {sorted(archive.namelist())}, noxatool wrote {written}"]
    problems = []
    for entry in names:
        data = archive.read(in_zip[entry])
        with open(os.path.join(folder, entry), "rb") as f:
            expected = f.read()
        if entry.endswith("list.txt"):
            lines = [line for line in expected.split(b"\n")]
            lines[1] = b"Resource:" + os.path.basename(os.path.dirname(entry)).encode()
            expected = b"\n".join(lines)
        if data == expected:
            continue
        if entry.endswith(".png"):
            problems += same_still(io.BytesIO(data), io.BytesIO(expected), f"{name}: {entry}") or [
                f"{name}: {entry}: noxatool's pixels but other bytes"]
        else:
            problems.append(f"{name}: {entry} differs")
    return problems


kinds = {"still": same_still, "animation": same_animation, "zip": same_zip}
problems = []
for pair in json.load(sys.stdin):
    name = pair.get("name", pair["page"])
    try:
        if pair["kind"] == "raw":
            problems += same_raw(pair["page"], pair["noxatool"], name, pair["width"], pair["height"])
        else:
            problems += kinds[pair["kind"]](pair["page"], pair["noxatool"], name)
    except Exception as error:  # a file Pillow cannot read is a difference too
        problems.append(f"{name}: {error}")
print(json.dumps(problems))
