"""Whether a screenshot shows a frame with every frame pixel as an n x n block
of screen pixels, the frame's own colours, from the view's corner; black
(the backdrop) just right of and below it.

Usage: whole_pixels.py SHOT FRAME LEFT TOP N SKIP
SHOT is the main window's screenshot; FRAME the frame as noxatool exports it
as TGA (the colours the display shows); LEFT, TOP the view's corner in the
screenshot; N the screen pixels a frame pixel should cover; SKIP the screen
rows at the view's top to leave out (the status line is drawn over them).
Prints what it found; exits 1 when a pixel differs.
"""
import sys
from PIL import Image

shot_path, frame_path = sys.argv[1], sys.argv[2]
left, top, n, skip = (int(v) for v in sys.argv[3:7])
shot = Image.open(shot_path).convert("RGB")
frame = Image.open(frame_path).convert("RGB")
s, f = shot.load(), frame.load()
width, height = frame.size
if left + width * n >= shot.width or top + height * n >= shot.height:
    print(f"the frame at {n} x {n} a pixel does not fit the window ({shot.width} x {shot.height})")
    sys.exit(1)

wrong = 0
first = None
for fy in range(height):
    for j in range(n):
        y = top + fy * n + j
        if y - top < skip:
            continue
        for fx in range(width):
            want = f[fx, fy]
            for i in range(n):
                if s[left + fx * n + i, y] != want:
                    wrong += 1
                    first = first or (left + fx * n + i, y, s[left + fx * n + i, y], want)
# The frame ends there: the backdrop begins.
for y in range(max(top + skip, top), top + height * n):
    if s[left + width * n, y] != (0, 0, 0):
        wrong += 1
        first = first or (left + width * n, y, s[left + width * n, y], (0, 0, 0))
for x in range(left, left + width * n):
    if s[x, top + height * n] != (0, 0, 0):
        wrong += 1
        first = first or (x, top + height * n, s[x, top + height * n], (0, 0, 0))


def runs(y):
    """The widths of the runs of one colour along a screen row of the frame."""
    widths, x = [], left
    while x < left + width * n and len(widths) < 12:
        start = x
        while x < left + width * n and s[x, y] == s[start, y]:
            x += 1
        widths.append(x - start)
    return widths


if wrong:
    x, y, have, want = first
    print(f"{wrong} screen pixels differ from the frame at {n} x {n} a pixel; first at {x},{y}: {have}, want {want};"
          f" runs along that row: {runs(y)}")
    sys.exit(1)
print(f"every frame pixel is {n} x {n} screen pixels")
