#pragma once
// The colour the --transparent option names (the pixels it names are made
// clear as qt_images/transparent_pixels.h says).

#include <QRgb>
#include <QString>
#include <optional>

namespace noxa::tool {

// "#ff00ff", "ff00ff", "255,0,255" or a colour's name ("magenta"), as
// tool_options/colour_words.h reads them for every program.
std::optional<QRgb> ParseColour(const QString& text);

}  // namespace noxa::tool
