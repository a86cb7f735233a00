#include "export/frame_decode.h"

#include "viewer/decoders.h"

namespace noxa {

void DecodeFrameAt24(FileStream& file, int video, const Palette& palette, const FrameSource& frame,
                     std::span<std::uint8_t> pixels) {
  // Reading on from wherever the file stood would put another frame's bytes
  // in this one.
  if (!file.Seek(frame.dataOffset)) return;
  if (video == kVideo16) {
    DecodeFrame16(file, frame.width, frame.height, 24, frame.compressed, pixels);
  } else if (video == kVideo8) {
    DecodeFrame8(file, frame.width, frame.height, 24, palette, pixels);
  }
}

PixelBuffer DecodeFrameAt24(FileStream& file, int video, const Palette& palette, const FrameSource& frame) {
  const std::int64_t size = FrameBytes(frame.width, frame.height, 3);
  PixelBuffer pixels = AllocatePixelBuffer(size);
  if (pixels) DecodeFrameAt24(file, video, palette, frame, {pixels.get(), std::size_t(size)});
  return pixels;
}

}  // namespace noxa
