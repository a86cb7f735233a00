#pragma once
// A frame in at most 256 colours, as a GIF image holds it: exact when the
// frame has 256 colours or fewer, reduced by libimagequant otherwise.

#include <cstdint>
#include <functional>
#include <vector>

#include "format/pixels/picture.h"
#include "format/pixels/pixel_format.h"

namespace noxa::image_files {

struct IndexedFrame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> indices;  // width x height, rows from the top
  std::vector<TrueColour> colours;    // at most 256; the transparent entry included
  int transparentIndex = -1;          // an entry no opaque pixel uses, or -1 when all 256 are colours
  bool reduced = false;               // the colours were reduced: the pixels are not exact
};

// `frame` opaque, or with clear pixels, which become the transparent entry.
// An empty frame gives a single transparent pixel, since a GIF image cannot
// be empty. Reduction dithers only when asked: dithering makes sprites
// shimmer from frame to frame. Nothing (no indices) when memory is short.
// `working` (which may be empty) is called now and then during a reduction.
IndexedFrame IndexFrame(const Picture& frame, bool dither, const std::function<void()>& working = {});

}  // namespace noxa::image_files
