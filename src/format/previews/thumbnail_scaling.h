#pragma once
// Fitting a decoded frame into a square thumbnail box. Small sprites are
// enlarged by a whole factor, each pixel becoming a square block, so they stay
// crisp; larger frames are reduced by averaging the pixels each thumbnail
// pixel covers. The aspect is kept either way.

#include <cstdint>

#include "format/pixels/picture.h"

namespace noxa {

struct ThumbnailFit {
  std::int32_t width = 0;
  std::int32_t height = 0;
  int enlargement = 1;  // the whole factor a small frame is enlarged by; 1 otherwise
};

// Where a frame of width x height (both above 0) ends up in a box of
// box x box (above 0): enlarged by the largest whole factor that fits when
// that factor is 2 or more, kept as it is when it fits, otherwise reduced so
// that its longer side is `box` and its shorter side at least 1.
ThumbnailFit FitInBox(std::int32_t width, std::int32_t height, int box);

// Where a frame of width x height (both above 0) ends up when every frame of
// its set is drawn at one scale, so that their sizes stay as they are to
// each other: the scale FitInBox gives a square of `longest` (the set's
// longest side; the frame's own when it is longer), by which a smaller
// frame comes out smaller. Each side is at least 1. With `longest` 0 it is
// FitInBox.
ThumbnailFit FitInBoxAmong(std::int32_t width, std::int32_t height, std::int32_t longest, int box);

// The frame drawn at its FitInBox size, in its own format. `frame` must hold
// width x height pixels, both above 0, in a format of one byte a channel
// (Bgr24, Bgrx32, Rgb24, Rgba32): a reduction averages each byte alone.
Picture ScaleToFit(const Picture& frame, int box);

}  // namespace noxa
