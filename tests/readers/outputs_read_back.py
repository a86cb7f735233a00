#!/usr/bin/python3
"""noxatool's outputs read back by readers written elsewhere, Pillow and
ImageMagick, and compared with what they must hold: a true-colour PNG of a
16-bit set (black is (0, 0, 0), magenta (255, 0, 255), white (255, 255,
255)), the indexed PNG of a paletted set (its palette widened, its indices as
stored), GIF and WebP animations (frames, durations, loop count, pixels) and
sheets (each frame's rectangle holds the frame's PNG). The sets are built
here byte by byte.

    outputs_read_back.py NOXATOOL WORK_FOLDER

Exits 0 when every check holds, 1 naming each that does not, 77 (skipped)
when Pillow or ImageMagick is not installed."""

import json
import os
import shutil
import struct
import subprocess
import sys

SKIPPED = 77
CONVERT, IDENTIFY = "/usr/bin/convert", "/usr/bin/identify"

try:
    from PIL import Image, ImageSequence
except ImportError:
    print("skipped: Pillow is not installed (Debian's python3-pil)")
    sys.exit(SKIPPED)
if not (os.access(CONVERT, os.X_OK) and os.access(IDENTIFY, os.X_OK)):
    print("skipped: ImageMagick is not installed (Debian's imagemagick)")
    sys.exit(SKIPPED)

NOXATOOL, WORK = sys.argv[1], sys.argv[2]
failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}:\n    got  {got!r}\n    want {want!r}")


# --- The sets, byte by byte --------------------------------------------------

def tgp(frames):
    """A TGP of raw 16-bit frames, each (width, height, [word, ...])."""
    data = bytearray(b"NGS\0" + b"\0\0" + struct.pack("<h", len(frames)))
    offsets = []
    for width, height, words in frames:
        offsets.append(len(data))
        data += b"\0" * 6 + struct.pack("<h", 0) + b"\0" * 4 + struct.pack("<hh", width, height)
        data += b"".join(struct.pack("<H", word) for word in words)
    return bytes(data + b"".join(struct.pack("<i", offset) for offset in offsets))


def taf19(palette, frames):
    """A paletted (VIDEO 19) TAF: `palette` holds (red, green, blue) entries
    of 0 to 63, the frames are (width, height, [(count, index), ...])."""
    entries = list(palette) + [(0, 0, 0)] * (256 - len(palette))
    data = bytearray(b"TAF\0" + struct.pack("<hh", 19, len(frames)) + b"\0" * 4)
    data += bytes(value for entry in entries for value in entry) + b"\0" * 7
    streams_at = 787 + 14 * len(frames)
    streams = bytearray()
    for i, (width, height, pairs) in enumerate(frames):
        data += struct.pack("<hhhii", 1, width, height, 787 + 14 * (i + 1), streams_at + len(streams))
        streams += bytes(value for pair in pairs for value in pair)
    return bytes(data + streams)


BLACK, MAGENTA, WHITE = 0x0000, 0xF81F, 0xFFFF
RED, GREEN, BLUE = 0xF800, 0x07E0, 0x001F
# What each word must be in true colour.
TRUE_COLOUR = {
    BLACK: (0, 0, 0), MAGENTA: (255, 0, 255), WHITE: (255, 255, 255),
    RED: (255, 0, 0), GREEN: (0, 255, 0), BLUE: (0, 0, 255),
}

# Entries 1 and 3 hold the same colour, which only the indices tell apart.
PALETTE = [(0, 0, 0), (63, 0, 63), (63, 63, 63), (63, 0, 63), (33, 21, 10)]
PALETTE_TRUE_COLOUR = [(0, 0, 0), (255, 0, 255), (255, 255, 255), (255, 0, 255), (134, 85, 40)]
PALETTE_FRAMES = [(5, 1, [(1, 1), (1, 3), (2, 4), (1, 0)]), (2, 2, [(2, 2), (1, 3), (1, 1)])]
PALETTE_INDICES = [[1, 3, 4, 4, 0], [2, 2, 3, 1]]

# Frames of other sizes for the animations and sheets.
FRAMES = [
    (2, 2, [BLACK, MAGENTA, WHITE, RED]),
    (3, 1, [GREEN, BLUE, MAGENTA]),
    (1, 2, [WHITE, BLACK]),
]


# --- Running noxatool and the readers ---------------------------------------

def run(command):
    done = subprocess.run(command, capture_output=True)
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(command)} failed ({done.returncode}):\n"
                         f"{done.stderr.decode(errors='replace')}")
    return done.stdout


def noxatool(*arguments):
    run([NOXATOOL, *arguments])


def pillow_rgba(image):
    return list(image.convert("RGBA").getdata())


def magick_rgba(path, crop=None):
    """Every pixel as ImageMagick gives it, frame after frame (coalesced),
    or of the rectangle `crop` = (x, y, w, h)."""
    command = [CONVERT, path]
    command += ["-coalesce"] if crop is None else ["-crop", "%dx%d+%d+%d" % (crop[2], crop[3], crop[0], crop[1]),
                                                   "+repage"]
    raw = run(command + ["-depth", "8", "rgba:-"])
    return [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]


def identify(path, format_):
    return run([IDENTIFY, "-format", format_, path]).decode()


def iterations(path):
    """The loop count ImageMagick reads (how many times it plays)."""
    for line in run([IDENTIFY, "-verbose", path]).decode().splitlines():
        if line.strip().startswith("Iterations:"):
            return int(line.split(":")[1])
    return None


def opaque(colours):
    return [colour + (255,) for colour in colours]


# --- The checks -------------------------------------------------------------

def true_colour_png(folder):
    words = [BLACK, MAGENTA, WHITE, RED, GREEN, BLUE]
    with open(os.path.join(folder, "colours.tgp"), "wb") as out:
        out.write(tgp([(3, 2, words)]))
    noxatool("export", os.path.join(folder, "colours.tgp"), "-o", os.path.join(folder, "png"), "--format", "png")
    path = os.path.join(folder, "png", "colours.tgp", "colours", "00.png")
    want = opaque([TRUE_COLOUR[word] for word in words])
    with Image.open(path) as image:
        check("true-colour PNG: Pillow's mode", image.mode, "RGB")
        check("true-colour PNG: Pillow's pixels", pillow_rgba(image), want)
    check("true-colour PNG: ImageMagick's size", identify(path, "%w %h"), "3 2")
    check("true-colour PNG: ImageMagick's pixels", magick_rgba(path), want)

    # Made transparent, magenta is clear and the rest stays opaque.
    noxatool("export", os.path.join(folder, "colours.tgp"), "-o", os.path.join(folder, "clear"), "--format", "png",
             "--transparent", "magenta")
    path = os.path.join(folder, "clear", "colours.tgp", "colours", "00.png")
    want_alpha = [0 if word == MAGENTA else 255 for word in words]
    with Image.open(path) as image:
        check("PNG with --transparent: Pillow's alpha", [pixel[3] for pixel in pillow_rgba(image)], want_alpha)
    check("PNG with --transparent: ImageMagick's alpha", [pixel[3] for pixel in magick_rgba(path)], want_alpha)


def indexed_png(folder):
    with open(os.path.join(folder, "gems.taf"), "wb") as out:
        out.write(taf19(PALETTE, PALETTE_FRAMES))
    noxatool("export", os.path.join(folder, "gems.taf"), "-o", os.path.join(folder, "indexed"), "--format", "png")
    for number, indices in enumerate(PALETTE_INDICES):
        path = os.path.join(folder, "indexed", "gems.taf", "gems", "0%d.png" % number)
        with Image.open(path) as image:
            check(f"indexed PNG {number}: Pillow's mode", image.mode, "P")
            palette = image.getpalette()[:3 * len(PALETTE)]
            check(f"indexed PNG {number}: Pillow's palette",
                  [tuple(palette[i:i + 3]) for i in range(0, len(palette), 3)], PALETTE_TRUE_COLOUR)
            check(f"indexed PNG {number}: Pillow's indices", list(image.getdata()), indices)
        check(f"indexed PNG {number}: ImageMagick's type", identify(path, "%[type]"), "Palette")
        check(f"indexed PNG {number}: ImageMagick's pixels", magick_rgba(path),
              opaque([PALETTE_TRUE_COLOUR[i] for i in indices]))


def canvas_frames():
    """Each frame at the top left of the largest frame's canvas, clear
    around it, as an animation must show it."""
    width, height = max(f[0] for f in FRAMES), max(f[1] for f in FRAMES)
    shown = []
    for frame_width, frame_height, words in FRAMES:
        pixels = [(0, 0, 0, 0)] * (width * height)
        for y in range(frame_height):
            for x in range(frame_width):
                pixels[y * width + x] = TRUE_COLOUR[words[y * frame_width + x]] + (255,)
        shown.append(pixels)
    return width, height, shown


def same_pixels(got, want, seen_only=False):
    """Alpha everywhere (or, `seen_only`, only where the frame is); colour
    where the pixel is seen."""
    return len(got) == len(want) and all((seen_only and w[3] == 0) or (g[3] == w[3] and (w[3] == 0 or g[:3] == w[:3]))
                                         for g, w in zip(got, want))


def animations(folder):
    with open(os.path.join(folder, "walk.tgp"), "wb") as out:
        out.write(tgp(FRAMES))
    width, height, want = canvas_frames()
    # GIF keeps the repeats after the first play, as Pillow reports it;
    # ImageMagick counts the plays.
    for name, pillow_loop in (("walk.gif", 2), ("walk.webp", 3)):
        path = os.path.join(folder, name)
        noxatool("anim", os.path.join(folder, "walk.tgp"), "-o", path, "--fps", "10", "--loop", "3")
        with Image.open(path) as image:
            check(f"{name}: Pillow's canvas", image.size, (width, height))
            check(f"{name}: Pillow's loop", image.info.get("loop"), pillow_loop)
            frames, durations = [], []
            for frame in ImageSequence.Iterator(image):
                frames.append(pillow_rgba(frame))  # loads the frame, and with it its duration
                durations.append(frame.info.get("duration"))
        check(f"{name}: Pillow's durations", durations, [100] * len(FRAMES))
        check(f"{name}: Pillow's frames", [same_pixels(got, w) for got, w in zip(frames, want)] +
              [len(frames) == len(want)], [True] * (len(want) + 1))
        check(f"{name}: ImageMagick's frames, canvas and delays",
              identify(path, "%n %W %H %T|"), f"{len(FRAMES)} {width} {height} 10|" * len(FRAMES))
        check(f"{name}: ImageMagick's loop", iterations(path), 3)
        pixels = magick_rgba(path)
        size = width * height
        # ImageMagick 6 shows the canvas around a WebP's first frame opaque
        # black, although the file clears it to transparent (its background
        # colour is 0 and its header says it holds alpha), as Pillow shows.
        check(f"{name}: ImageMagick's frames",
              [same_pixels(pixels[i * size:(i + 1) * size], w, seen_only=name.endswith(".webp") and i == 0)
               for i, w in enumerate(want)], [True] * len(want))


def sheets(folder):
    """Each frame's rectangle in the map holds the frame's PNG, read alike."""
    cases = (("walk.tgp", "sheet.png", "hash"), ("gems.taf", "gems-sheet.webp", "array"))
    for source, name, layout in cases:
        stem = source.split(".")[0]
        noxatool("export", os.path.join(folder, source), "-o", os.path.join(folder, "frames"), "--format", "png")
        path = os.path.join(folder, name)
        noxatool("sheet", os.path.join(folder, source), "-o", path, "--json-format", layout, "--padding", "1")
        with open(os.path.splitext(path)[0] + ".json") as map_file:
            frames = json.load(map_file)["frames"]
        cells = frames.items() if layout == "hash" else [(cell["filename"], cell) for cell in frames]
        with Image.open(path) as sheet:
            sheet_pixels = sheet.convert("RGBA")
            for frame_name, cell in cells:
                number = int(frame_name.split("/")[-1])
                rectangle = cell["frame"]
                box = (rectangle["x"], rectangle["y"], rectangle["w"], rectangle["h"])
                frame_path = os.path.join(folder, "frames", source, stem, "0%d.png" % number)
                with Image.open(frame_path) as frame:
                    want = pillow_rgba(frame)
                    check(f"{name} frame {number}: size", (box[2], box[3]), frame.size)
                cut = sheet_pixels.crop((box[0], box[1], box[0] + box[2], box[1] + box[3]))
                check(f"{name} frame {number}: Pillow's rectangle", list(cut.getdata()), want)
                check(f"{name} frame {number}: ImageMagick's rectangle", magick_rgba(path, box), want)
        check(f"{name}: frames in the map", len(cells), 3 if source == "walk.tgp" else len(PALETTE_FRAMES))


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    for step in (true_colour_png, indexed_png, animations, sheets):
        step(WORK)
    for failure in failures:
        print("FAILED " + failure)
    if failures:
        sys.exit(1)
    print("noxatool's PNG, indexed PNG, GIF, WebP and sheets read back alike by Pillow and ImageMagick")


main()
