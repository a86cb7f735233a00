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

// width x height x bytesPerPixel (bytesPerPixel 0 to 4), exactly, so that a
// caller can show it as the 32-bit value the viewer reports. Negative whenever
// a dimension is, two negative sides included, so that AllocatePixelBuffer
// refuses it; and every size that a 32-bit value cannot hold is far past
// kMaxPixelBufferBytes, so it is refused there too.
constexpr std::int64_t FrameBytes(std::int32_t width, std::int32_t height, int bytesPerPixel) {
  if (bytesPerPixel < 0) return -1;
  const std::int64_t w = width < 0 ? -std::int64_t(width) : width;
  const std::int64_t h = height < 0 ? -std::int64_t(height) : height;
  const std::int64_t pixels = w * h;  // at most 2^62
  const std::int64_t size = bytesPerPixel > 0 && pixels > std::numeric_limits<std::int64_t>::max() / bytesPerPixel
                                ? std::numeric_limits<std::int64_t>::max()
                                : pixels * bytesPerPixel;
  return width < 0 || height < 0 ? -size : size;
}

// What a new buffer holds: zeros (black), or whatever its memory held, for a
// caller that writes every byte before anything reads them; clearing a
// frame-sized buffer costs about as much as decoding into it.
enum class PixelFill { Black, Unset };

// A buffer of `size` bytes, or null when the size is negative, above
// kMaxPixelBufferBytes or memory is short. A size of 0 gives a valid, empty
// buffer.
PixelBuffer AllocatePixelBuffer(std::int64_t size, PixelFill fill = PixelFill::Black);

}  // namespace noxa
