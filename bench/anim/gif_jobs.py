#!/usr/bin/python3
"""noxatool anim to GIF on one thread and on every core, measured in one run.

The input is a 200-frame 320 x 240 TGP packed here from drawn pictures of
more than 256 colours each (a two-way gradient and a moving ball), so that
every frame goes through the colour reduction. Each case runs in turn, round
after round (interleaved, so a change in the machine's load touches every
case alike), and the median wall and processor times are printed, with the
load average before and after. "busy" cases run while `yes` keeps one core
busy. Every case's GIF must have the same bytes.

Usage: bench/anim/gif_jobs.py BUILD/noxatool [ROUNDS] [--before OLD/noxatool] [--sheets]
  --before adds the cases of an older noxatool that reduced on OpenMP's
  threads: as it ran by default, and with OMP_NUM_THREADS=1.
  --sheets times `sheet -o s.webp --max-size 2048` (five sheets, encoded
  side by side) in place of the GIF; every case's files must be the same.
Needs Pillow (python3-pil).
"""
import argparse
import os
import resource
import statistics
import subprocess
import tempfile
import time

from PIL import Image, ImageDraw


def draw_frames(folder, count=200, size=(320, 240)):
    os.makedirs(folder)
    width, height = size
    across = Image.linear_gradient("L").rotate(90).resize(size)
    down = Image.linear_gradient("L").resize(size)
    for i in range(count):
        blue = Image.new("L", size, (i * 5) % 256)
        image = Image.merge("RGB", (across, down, blue))
        draw = ImageDraw.Draw(image)
        x = (i * 7) % (width - 60)
        y = height // 2 - 30 + (i * 3) % 60 - 30
        for r in range(30, 0, -1):
            draw.ellipse([x + 30 - r, y + 30 - r, x + 30 + r, y + 30 + r], fill=(255 - 4 * r, 120 - 2 * r, 40))
        image.save(os.path.join(folder, "%03d.png" % i))


def timed(command, env):
    """Wall and processor (user + system) seconds of one run of `command`."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("rounds", nargs="?", type=int, default=3)
    parser.add_argument("--before")
    parser.add_argument("--sheets", action="store_true")
    args = parser.parse_args()
    tool = os.path.abspath(args.tool)
    with tempfile.TemporaryDirectory() as work:
        drawn = os.path.join(work, "drawn")
        draw_frames(drawn)
        scene = os.path.join(work, "scene.tgp")
        subprocess.run([tool, "pack", drawn, "-o", scene], check=True, stdout=subprocess.DEVNULL)
        plain = dict(os.environ)
        one_omp = dict(plain, OMP_NUM_THREADS="1")
        # (name, noxatool, extra arguments, environment, busy)
        cases = [
            ("--jobs 1", tool, ["--jobs", "1"], plain, False),
            ("default", tool, [], plain, False),
            ("--jobs 1, busy", tool, ["--jobs", "1"], plain, True),
            ("default, busy", tool, [], plain, True),
        ]
        if args.before:
            before = os.path.abspath(args.before)
            cases += [
                ("before, OMP 1", before, [], one_omp, False),
                ("before", before, [], plain, False),
                ("before, OMP 1, busy", before, [], one_omp, True),
                ("before, busy", before, [], plain, True),
            ]
        times = {case[0]: [] for case in cases}
        outputs = {}
        runs = 0
        load_before = os.getloadavg()
        for _ in range(args.rounds):
            for name, program, extra, env, busy in cases:
                runs += 1
                folder = os.path.join(work, "run%d" % runs)
                os.makedirs(folder)
                if args.sheets:
                    command = [program, "sheet", scene, "-o", os.path.join(folder, "s.webp"), "--max-size", "2048"]
                else:
                    command = [program, "anim", scene, "-o", os.path.join(folder, "a.gif")]
                hog = subprocess.Popen(["yes"], stdout=subprocess.DEVNULL) if busy else None
                try:
                    times[name].append(timed(command + extra, env))
                finally:
                    if hog:
                        hog.kill()
                        hog.wait()
                outputs[name] = b"".join(file.encode() + open(os.path.join(folder, file), "rb").read()
                                         for file in sorted(os.listdir(folder)))
        load_after = os.getloadavg()
        print("%-22s %10s %10s %8s" % ("case", "wall s", "cpu s", "x jobs 1"))
        base = {False: statistics.median(w for w, _ in times["--jobs 1"]),
                True: statistics.median(w for w, _ in times["--jobs 1, busy"])}
        for name, _, _, _, busy in cases:
            wall = statistics.median(w for w, _ in times[name])
            cpu = statistics.median(c for _, c in times[name])
            print("%-22s %10.2f %10.2f %8.2f" % (name, wall, cpu, wall / base[busy]))
        print("medians of %d rounds; load average %.2f before, %.2f after" %
              (args.rounds, load_before[0], load_after[0]))
        same = len(set(outputs.values())) == 1
        print("every case's files the same bytes:", "yes" if same else "NO")
        return 0 if same else 1


if __name__ == "__main__":
    raise SystemExit(main())
