/*
 * Decodes one frame of an opened container into a QImage, asking for palette indices when the
 * set's video is kVideo8 and for Rgb24 otherwise, then hands the picture to QImageOf.
 */
#include "qt_images/frame_image.h"

#include <array>

#include "format/frame_decode.h"
#include "format/pixel_format.h"
#include "qt_images/image_output.h"

namespace noxa::qt_images {

QImage FrameIndexedImage(ContainerInfo& info, const FrameEntry& row, PictureRefusal& refusal) {
  const bool paletted = info.set.video == kVideo8;
  const DecodedPicture decoded =
      DecodePicture(*info.file, info.set, row, paletted ? PixelFormat::Index8 : PixelFormat::Rgb24);
  // The refusal is copied before the null check, so a failed decode still reports why.
  refusal = decoded.refusal;
  if (!decoded) return {};
  if (!paletted) return QImageOf(decoded.picture);
  // All 256 entries are converted, so every possible index has a colour.
  std::array<TrueColour, 256> colours;
  for (int entry = 0; entry < 256; ++entry) {
    colours[std::size_t(entry)] = PaletteEntryToTrueColour(info.set.palette, std::uint8_t(entry));
  }
  return QImageOf(decoded.picture, colours);
}

}  // namespace noxa::qt_images
