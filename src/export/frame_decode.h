#pragma once
// One frame of an open file decoded at 24 bits (blue, green, red) into a
// buffer of its own, as every export writes it.

#include <cstdint>
#include <span>

#include "viewer/file_stream.h"
#include "viewer/frame_table.h"
#include "viewer/pixel_buffer.h"

namespace noxa {

// Where a frame's pixel stream starts and how it is read.
struct FrameSource {
  std::int32_t width = 0;
  std::int32_t height = 0;
  int compressed = 0;
  std::int64_t dataOffset = 0;
};

// Decodes into `pixels` (width x height x 3 bytes), writing every byte of
// it. Pixels the decoder does not reach are black: no decoder for the VIDEO
// value, a stream that ends early, an offset that cannot be sought.
void DecodeFrameAt24(FileStream& file, int video, const Palette& palette, const FrameSource& frame,
                     std::span<std::uint8_t> pixels);

// The same into a new buffer; null when the frame's size is negative or
// beyond what a frame may take.
PixelBuffer DecodeFrameAt24(FileStream& file, int video, const Palette& palette, const FrameSource& frame);

}  // namespace noxa
