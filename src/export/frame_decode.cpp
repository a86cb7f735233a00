#include "export/frame_decode.h"

#include <algorithm>

#include "viewer/decoders.h"

namespace noxa {

void DecodeFrameAt24(FileStream& file, int video, const Palette& palette, const FrameSource& frame,
                     std::span<std::uint8_t> pixels) {
  // Reading on from wherever the file stood would put another frame's bytes
  // in this one.
  if (!file.Seek(frame.dataOffset)) {
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
    return;
  }
  DecodeByVideoIntoWhole(file, video, palette, frame.width, frame.height, frame.compressed, 24, pixels);
}

PixelBuffer DecodeFrameAt24(FileStream& file, int video, const Palette& palette, const FrameSource& frame) {
  // Two negative sides would make a positive product, so the sides are looked at.
  const bool negative = frame.width < 0 || frame.height < 0;
  const std::int64_t size = negative ? -1 : FrameBytes(frame.width, frame.height, 3);
  PixelBuffer pixels = AllocatePixelBuffer(size, PixelFill::Unset);
  if (pixels) DecodeFrameAt24(file, video, palette, frame, {pixels.get(), std::size_t(size)});
  return pixels;
}

}  // namespace noxa
