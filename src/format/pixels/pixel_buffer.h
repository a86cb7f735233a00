#pragma once
// Decoded pixel buffers: their sizes and their allocation.

#include <cstdint>
#include <limits>
#include <memory>

namespace noxa {

using PixelBuffer = std::unique_ptr<std::uint8_t[]>;

// The largest frame the program shows or exports: 2^27 pixels (16,384 x
// 8,192, or 11,585 x 11,585). One limit for the viewer, Save one, Save all,
// every noxatool command and the display surfaces, so that a picture that
// can be seen can be saved, and the other way round. Real game pictures are
// a few hundred pixels on a side; without a bound a 30-byte file could ask
// for gigabytes.
inline constexpr std::int64_t kMaxFramePixels = std::int64_t(1) << 27;

// The largest frame at 4 bytes per pixel: 512 MiB.
inline constexpr std::int64_t kMaxPixelBufferBytes = kMaxFramePixels * 4;

// True when a frame of width x height may be shown and exported: no side
// negative and no more than kMaxFramePixels pixels.
constexpr bool FrameSizeAllowed(std::int64_t width, std::int64_t height) {
  if (width < 0 || height < 0) return false;
  return width == 0 || height <= kMaxFramePixels / width;
}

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

// A buffer for a frame of width x height at bytesPerPixel, or null when
// FrameSizeAllowed refuses the frame or memory is short.
PixelBuffer AllocateFrameBuffer(std::int32_t width, std::int32_t height, int bytesPerPixel,
                                PixelFill fill = PixelFill::Black);

}  // namespace noxa
