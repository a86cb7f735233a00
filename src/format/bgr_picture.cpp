/*
 * Checks a frame's size, allocates a 24-bit picture for it and decodes the frame into it; a
 * refused size or short memory gives nothing, while a decode that falls short still returns the
 * picture, with the report saying what was met.
 */
#include "format/bgr_picture.h"

#include "format/pixel_buffer.h"

namespace noxa {

std::optional<BgrPicture> DecodeToPicture(FileStream& file, const FrameSet& set, const FrameEntry& frame,
                                          DecodeReport* report) {
  if (!FrameSizeAllowed(frame.width, frame.height)) return std::nullopt;
  BgrPicture picture{frame.width, frame.height, {}};
  try {
    picture.bgr.resize(std::size_t(FrameBytes(frame.width, frame.height, 3)));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  const DecodeReport met =
      DecodeFrame(file, set, StreamOf(frame), {PixelFormat::Bgr24, frame.width, frame.height, picture.bgr});
  if (report) *report = met;
  return picture;
}

}  // namespace noxa
