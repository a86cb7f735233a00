#pragma once
// Pixels of one colour made fully transparent in the pictures written, and
// the colour pack gives fully transparent pixels back.

#include <QImage>
#include <optional>

#include "format/pixel_format.h"

namespace noxa::qt_images {

// Colours are compared at the 5-6-5 precision of the game's 16-bit words
// (SameStoredColour of format/pixel_format.h), so "#ff00ff" finds the
// magenta the files store, which widens to (255, 3, 255).
bool SameStoredColour(QRgb a, QRgb b);

// Every pixel of `colour` becomes fully transparent; the image becomes
// ARGB32 (non-premultiplied, so the other pixels keep their colours exactly).
void MakeTransparent(QImage& image, QRgb colour);

// The colour without its alpha, as the Qt-free pictures take it.
constexpr TrueColour TrueColourOf(QRgb colour) {
  return {std::uint8_t(qRed(colour)), std::uint8_t(qGreen(colour)), std::uint8_t(qBlue(colour))};
}
inline std::optional<TrueColour> TrueColourOf(std::optional<QRgb> colour) {
  return colour ? std::optional(TrueColourOf(*colour)) : std::nullopt;
}

}  // namespace noxa::qt_images
