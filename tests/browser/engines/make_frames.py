"""Draws the frames of the long set: COUNT opaque pictures of changing sizes,
each a different pattern on magenta (the colour packed as transparent), so a
frame taken for its neighbour shows."""
import sys
from PIL import Image, ImageDraw

folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    width, height = 10 + i % 9, 8 + (i * 7) % 11
    picture = Image.new("RGB", (width, height), (255, 0, 255))
    draw = ImageDraw.Draw(picture)
    colour = ((i * 37) % 256 & 0xF8, (i * 91 + 40) % 256 & 0xFC, (i * 53 + 90) % 256 & 0xF8)
    draw.rectangle((1, 1, width - 2, height // 2), fill=colour)
    draw.line((0, height - 1, width - 1, i % height), fill=(255 - colour[0], 255 - colour[1], colour[2]))
    picture.putpixel((i % width, (i // width) % height), (255, 255, 255))
    picture.save(f"{folder}/{i:03d}.png")
