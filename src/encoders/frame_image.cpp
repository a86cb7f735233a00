/*
 * Turns a container frame into a QImage. Most frames are decoded to true colour through
 * DecodeToTrueColour and TrueColourImage. Frames of kVideo8 sets instead keep their raw palette
 * indices, with the palette as a 256-entry colour table.
 */
#include "encoders/frame_image.h"

#include <algorithm>

#include "format/pixel_format.h"
#include "format/true_colour_picture.h"
#include "encoders/image_output.h"

namespace noxa::tool {

QImage FrameImage(ContainerInfo& info, const FrameEntry& row) {
  const std::optional<TrueColourPicture> picture = DecodeToTrueColour(*info.file, info.set, row);
  return picture ? TrueColourImage(*picture) : QImage();
}

QImage FrameIndexedImage(ContainerInfo& info, const FrameEntry& row) {
  if (info.set.video != kVideo8) return FrameImage(info, row);
  const std::optional<std::vector<std::uint8_t>> indices = DecodeToIndices(*info.file, info.set, row);
  if (!indices || row.width <= 0 || row.height <= 0) return {};
  QImage image(row.width, row.height, QImage::Format_Indexed8);
  if (image.isNull()) return {};
  QList<QRgb> table;
  // All 256 entries go into the table whether the frame uses them or not, so every index byte has
  // a colour.
  for (int entry = 0; entry < 256; ++entry) {
    const TrueColour c = PaletteEntryToTrueColour(info.set.palette, std::uint8_t(entry));
    table.push_back(qRgb(c.red, c.green, c.blue));
  }
  image.setColorTable(table);
  for (int y = 0; y < row.height; ++y) {
    // Rows are copied one at a time because a QImage scan line may be padded past width bytes,
    // while the decoded indices lie row after row without padding.
    std::copy_n(indices->data() + std::size_t(y) * std::size_t(row.width), row.width, image.scanLine(y));
  }
  return image;
}

}  // namespace noxa::tool
