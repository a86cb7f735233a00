#pragma once
// Decoded pixel buffers: their sizes and their allocation.

#include <cstdint>
#include <limits>
#include <memory>

namespace noxa {

using PixelBuffer = std::unique_ptr<std::uint8_t[]>;

// The largest frame buffer the viewer makes: 64 MiB, a 4096 x 4096 frame at
// 32 bits. Real game pictures are a few hundred pixels on a side; without the
// bound a 30-byte file could ask for two gigabytes.
inline constexpr std::int64_t kMaxPixelBufferBytes = std::int64_t(64) << 20;

// Bytes per decoded pixel: 2 at 16 bits, 3 at 24, 4 at 32.
constexpr int BytesPerPixel(std::uint32_t bitsPerPixel) { return static_cast<int>(bitsPerPixel * 2 / 16); }

// width x height x bytesPerPixel, or -1 when a dimension is negative or the
// size does not fit a signed 32-bit value (the width in which the size is
// kept and shown). Callers refuse -1 like a failed allocation.
constexpr std::int64_t FrameBytes(std::int32_t width, std::int32_t height, int bytesPerPixel) {
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  if (width < 0 || height < 0 || bytesPerPixel < 0) return -1;
  const std::int64_t pixels = std::int64_t(width) * height;  // below 2^62: no overflow
  if (pixels > kLimit) return -1;
  const std::int64_t size = pixels * bytesPerPixel;
  return size > kLimit ? -1 : size;
}

// A zero-filled buffer of `size` bytes, or null when the size is negative,
// above kMaxPixelBufferBytes or memory is short. A size of 0 gives a valid,
// empty buffer.
PixelBuffer AllocatePixelBuffer(std::int64_t size);

}  // namespace noxa
