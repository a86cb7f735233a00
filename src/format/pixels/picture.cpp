/*
 * Allocates pictures within the frame-size limit, and makes one colour clear in Rgba32 pictures.
 */
#include "format/pixels/picture.h"

#include "format/pixels/pixel_buffer.h"

namespace noxa {

PictureRefusal AllocatePicture(Picture& picture, PixelFormat format, std::int32_t width, std::int32_t height) {
  // The picture is emptied first, so that every refusal leaves it empty.
  picture = {};
  if (!FrameSizeAllowed(width, height)) return PictureRefusal::TooLarge;
  PictureBytes bytes;
  try {
    // FrameSizeAllowed caps the pixels at 2^27, so this product cannot overflow; UnsetAllocator
    // leaves the bytes unset.
    bytes.resize(std::size_t(width) * std::size_t(height) * std::size_t(BytesPerPixelOf(format)));
  } catch (const std::bad_alloc&) {
    return PictureRefusal::OutOfMemory;
  }
  picture = {format, width, height, std::move(bytes)};
  return PictureRefusal::None;
}

void ClearColour(Picture& picture, TrueColour colour) {
  if (picture.format != PixelFormat::Rgba32) return;
  std::uint8_t* pixel = picture.bytes.data();
  for (std::size_t i = 0; i < picture.bytes.size() / 4; ++i, pixel += 4) {
    if (SameStoredColour({pixel[0], pixel[1], pixel[2]}, colour)) pixel[3] = 0;
  }
}

}  // namespace noxa
