/*
 * Clears the alpha of each pixel whose red, green and blue match `colour` as
 * noxa::SameStoredColour compares them, with alpha ignored. An indexed picture keeps its pixels
 * and only has its colour table edited; any other format is converted to ARGB32 first.
 */
#include "qt_images/transparent_pixels.h"

#include "format/pixel_format.h"

namespace noxa::qt_images {

bool SameStoredColour(QRgb a, QRgb b) { return noxa::SameStoredColour(TrueColourOf(a), TrueColourOf(b)); }

void MakeTransparent(QImage& image, QRgb colour) {
  if (image.format() == QImage::Format_Indexed8) {
    // The indices stay as they are; the entries of the colour turn clear.
    QList<QRgb> table = image.colorTable();
    for (QRgb& entry : table) {
      if (SameStoredColour(entry, colour)) entry &= 0x00FFFFFFu;
    }
    image.setColorTable(table);
    return;
  }
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // The 0x00FFFFFF mask keeps red, green and blue and zeroes the alpha.
      if (SameStoredColour(line[x], colour)) line[x] &= 0x00FFFFFFu;
    }
  }
}

}  // namespace noxa::qt_images
