/*
 * Gives an export its own frame memory, with the destination laid over it.
 */
#include "format/frame_buffer.h"

namespace noxa {

FrameBuffer NewFrameBuffer(PixelFormat format, std::int32_t width, std::int32_t height) {
  const int bytesPerPixel = BytesPerPixelOf(format);
  FrameBuffer frame;
  frame.pixels = AllocateFrameBuffer(width, height, bytesPerPixel, PixelFill::Unset);
  // The destination is filled only when a buffer exists; otherwise it stays default, next to the
  // null pixels.
  if (frame.pixels) {
    frame.destination = {format, width, height, {frame.pixels.get(), std::size_t(FrameBytes(width, height, bytesPerPixel))}};
  }
  return frame;
}

}  // namespace noxa
