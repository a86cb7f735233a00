/*
 * Seeks to a frame's pixel stream and decodes it at 24 bits, either into a span the caller owns or
 * into a new buffer; the buffer form allocates first, then hands its own bytes to the span form.
 */
#include "export/frame_decode.h"

#include <algorithm>

#include "viewer/decoders.h"

namespace noxa {

void DecodeFrameAt24(FileStream& file, int video, const Palette& palette, const FrameSource& frame,
                     std::span<std::uint8_t> pixels) {
  // Reading on from wherever the file stood would put another frame's bytes
  // in this one.
  if (!file.Seek(frame.dataOffset)) {
    // A failed seek still leaves every byte of the span set, all black, as the header promises.
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
    return;
  }
  DecodeByVideoIntoWhole(file, video, palette, frame.width, frame.height, frame.compressed, 24, pixels);
}

PixelBuffer DecodeFrameAt24(FileStream& file, int video, const Palette& palette, const FrameSource& frame) {
  PixelBuffer pixels = AllocateFrameBuffer(frame.width, frame.height, 3, PixelFill::Unset);
  const std::size_t size = pixels ? std::size_t(FrameBytes(frame.width, frame.height, 3)) : 0;
  if (pixels) DecodeFrameAt24(file, video, palette, frame, {pixels.get(), size});
  return pixels;
}

}  // namespace noxa
