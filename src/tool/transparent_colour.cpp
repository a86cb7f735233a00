/*
 * Reads --transparent's text into an opaque QRgb through the colour reading every program shares.
 */
#include "tool/transparent_colour.h"

#include "tool_options/colour_words.h"

namespace noxa::tool {

std::optional<QRgb> ParseColour(const QString& text) {
  const std::optional<ColourWords> colour = ReadColourWords(text.toStdString());
  if (!colour) return std::nullopt;
  // qRgb makes the colour fully opaque; only red, green and blue come from the text.
  return qRgb(colour->red, colour->green, colour->blue);
}

}  // namespace noxa::tool
