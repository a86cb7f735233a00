#include "format/pixels/pixel_buffer.h"

#include <new>

namespace noxa {

PixelBuffer AllocatePixelBuffer(std::int64_t size, PixelFill fill) {
  if (size < 0 || size > kMaxPixelBufferBytes) return nullptr;
  // One byte at least, so that a 0-byte frame still has a buffer to point at.
  const std::size_t bytes = size > 0 ? std::size_t(size) : 1;
  if (fill == PixelFill::Unset) return PixelBuffer(new (std::nothrow) std::uint8_t[bytes]);
  return PixelBuffer(new (std::nothrow) std::uint8_t[bytes]());
}

PixelBuffer AllocateFrameBuffer(std::int32_t width, std::int32_t height, int bytesPerPixel, PixelFill fill) {
  if (!FrameSizeAllowed(width, height)) return nullptr;
  return AllocatePixelBuffer(FrameBytes(width, height, bytesPerPixel), fill);
}

}  // namespace noxa
