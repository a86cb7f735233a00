#pragma once
// The colours noxatool's --transparent takes, and the fields of the same
// name in the window and the page: "#ff00ff", "ff00ff", "#f0f",
// "255,0,255" or a colour's name ("magenta", "Light Blue": case and spaces
// do not count), as the colour names of SVG have them. One rule for every
// program: the page has it from its module, which cannot use Qt.

#include <cstdint>
#include <optional>
#include <string_view>

namespace noxa::tool {

struct ColourWords {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const ColourWords&, const ColourWords&) = default;
};

// Nothing for a text that names no colour.
std::optional<ColourWords> ReadColourWords(std::string_view text);

// One colour in each of the usual ways, as a colour option's refusal and the
// page's colour fields show them.
inline constexpr const char* kColourExamples = "#ff00ff, 255,0,255 or magenta";

}  // namespace noxa::tool
