#!/usr/bin/python3
"""Reads an animated WebP or GIF with Pillow, a reader independent of the
encoders, and prints what a player would show as JSON: the canvas size, the
loop count, and each frame's duration and RGBA pixels (hexadecimal, rows
from the top)."""

import json
import sys

from PIL import Image, ImageSequence

image = Image.open(sys.argv[1])
frames = []
for frame in ImageSequence.Iterator(image):
    rgba = frame.convert("RGBA").tobytes().hex()  # loads the frame, and with it its duration
    frames.append({"duration": frame.info.get("duration", 0), "rgba": rgba})
print(json.dumps({
    "width": image.size[0],
    "height": image.size[1],
    "loop": image.info.get("loop", None),
    "frames": frames,
}))
