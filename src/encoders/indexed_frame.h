#pragma once
// A frame in at most 256 colours, as a GIF image holds it: exact when the
// frame has 256 colours or fewer, reduced by libimagequant otherwise.

#include <QImage>
#include <cstdint>
#include <vector>

namespace noxa::tool {

struct IndexedFrame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> indices;  // width x height, rows from the top
  std::vector<QRgb> colours;          // at most 256; the transparent entry included
  int transparentIndex = -1;          // an entry no pixel uses, or -1 when all 256 are colours
  bool reduced = false;               // the colours were reduced: the pixels are not exact
};

// `frame` opaque (Format_RGB32), or ARGB32 whose fully transparent pixels
// (--transparent) become the transparent entry. A null frame gives a single transparent
// pixel, since a GIF image cannot be empty. Reduction dithers only when
// asked: dithering makes sprites shimmer from frame to frame.
IndexedFrame IndexFrame(const QImage& frame, bool dither);

}  // namespace noxa::tool
