#pragma once
// The colour the --transparent option names, as the Qt-free pictures take
// it: its pixels (at the files' 5-6-5 precision, SameStoredColour of
// format/pixels/pixel_format.h) are made clear by format's ClearColour and the PNG
// writer's palette (image_files/frame_png.h).

#include <QRgb>
#include <optional>

#include "format/pixels/pixel_format.h"

namespace noxa::qt_images {

// The colour without its alpha.
constexpr TrueColour TrueColourOf(QRgb colour) {
  return {std::uint8_t(qRed(colour)), std::uint8_t(qGreen(colour)), std::uint8_t(qBlue(colour))};
}
inline std::optional<TrueColour> TrueColourOf(std::optional<QRgb> colour) {
  return colour ? std::optional(TrueColourOf(*colour)) : std::nullopt;
}

}  // namespace noxa::qt_images
