#pragma once
// A buffer of a frame's own with the destination over it, for the exports,
// which decode each frame again into memory apart from the viewer's.

#include <cstdint>

#include "format/decoders.h"
#include "format/pixel_buffer.h"

namespace noxa {

struct FrameBuffer {
  PixelBuffer pixels;  // null when the frame gets no buffer
  FrameDestination destination;
};

// A buffer for width x height pixels of `format`, not cleared (a decode
// writes every byte of it). No buffer when FrameSizeAllowed refuses the
// frame or memory is short.
FrameBuffer NewFrameBuffer(PixelFormat format, std::int32_t width, std::int32_t height);

}  // namespace noxa
