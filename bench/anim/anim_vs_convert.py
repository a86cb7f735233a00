#!/usr/bin/python3
"""noxatool anim beside what a user does without it, in the same run:

  GIF:  noxatool export, then ImageMagick's convert -delay 8 -loop 0 FRAMES out.gif
  WebP: noxatool export --format png, then img2webp -lossless FRAMES -o out.webp

for the 6 frames of samples/flames.taf and for a 100-frame 320 x 240 set
packed here from drawn pictures. Prints the best of several runs of each (the
machine is shared, so the fastest run is the least disturbed one) and the
file sizes.

Usage: bench/anim/anim_vs_convert.py BUILD/noxatool [RUNS]
Needs Pillow (python3-pil), ImageMagick and img2webp (webp).
"""
import math
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONVERT = "/usr/bin/convert"  # ImageMagick's own, whatever stands before it on PATH


def draw_frames(folder, count=100, size=(320, 240)):
    """A scene of a game's kind: a shaded sky, ground, and a ball that moves."""
    os.makedirs(folder)
    width, height = size
    for i in range(count):
        image = Image.new("RGB", size)
        draw = ImageDraw.Draw(image)
        for y in range(height):
            draw.line([(0, y), (width, y)], fill=(40 + y // 3, 80 + y // 4, 200 - y // 2))
        draw.rectangle([0, height * 3 // 4, width, height], fill=(60, 140, 40))
        x = int((width - 60) * (0.5 + 0.5 * math.sin(2 * math.pi * i / count)))
        y = int(height * 3 // 4 - 60 - 80 * abs(math.sin(4 * math.pi * i / count)))
        for r in range(30, 0, -1):
            draw.ellipse([x + 30 - r, y + 30 - r, x + 30 + r, y + 30 + r], fill=(255 - 4 * r, 120 - 2 * r, 40))
        image.save(os.path.join(folder, "%03d.png" % i))


def run(*command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def best_of(runs, steps):
    """The shortest wall time, in seconds, of `steps` over `runs` runs."""
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        steps()
        best = min(best, time.perf_counter() - start)
    return best


def exported_frames(folder, name, extension):
    frames = os.path.join(folder, name, os.path.splitext(name)[0])
    return sorted((os.path.join(frames, f) for f in os.listdir(frames) if f.endswith(extension)),
                  key=lambda f: int(os.path.basename(f).split(".")[0]))


def compare(tool, out, source, runs):
    """Per kind: anim's time, today's time (its export included), both files' sizes."""
    name = os.path.basename(source)
    rows = []
    for kind in ("gif", "webp"):
        anim_file = os.path.join(out, name + "." + kind)
        other_file = os.path.join(out, name + ".other." + kind)
        folder = os.path.join(out, "frames-" + kind)

        def today():
            subprocess.run(["rm", "-rf", folder], check=True)
            if kind == "gif":
                run(tool, "export", source, "-o", folder)
                run(CONVERT, "-delay", "8", "-loop", "0", *exported_frames(folder, name, ".tga"), other_file)
            else:
                run(tool, "export", source, "-o", folder, "--format", "png")
                run("img2webp", "-lossless", "-d", "83", *exported_frames(folder, name, ".png"), "-o", other_file)

        anim_time = best_of(runs, lambda: run(tool, "anim", source, "-o", anim_file))
        today_time = best_of(runs, today)
        rows.append((kind, anim_time, today_time, os.path.getsize(anim_file), os.path.getsize(other_file)))
    return rows


def main():
    tool = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "out")
        os.makedirs(out)
        drawn = os.path.join(work, "drawn")
        draw_frames(drawn)
        scene = os.path.join(work, "scene.taf")
        run(tool, "pack", drawn, "-o", scene)
        sources = [os.path.join(ROOT, "samples", "flames.taf"), scene]
        print("%-12s %-5s %12s %12s %8s %12s %12s" %
              ("input", "kind", "anim ms", "today ms", "speed-up", "anim bytes", "today bytes"))
        for source in sources:
            for kind, anim_time, today_time, anim_size, today_size in compare(tool, out, source, runs):
                print("%-12s %-5s %12.1f %12.1f %7.1fx %12d %12d" %
                      (os.path.basename(source), kind, anim_time * 1000, today_time * 1000,
                       today_time / anim_time, anim_size, today_size))
    print("today: GIF = export + convert -delay 8 -loop 0; WebP = export --format png + img2webp -lossless")


if __name__ == "__main__":
    main()
