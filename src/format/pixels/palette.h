#pragma once
// A paletted set's 256 colours as its file stores them: red, green and blue
// of each entry in turn, each of six bits in a byte.

#include <array>
#include <cstdint>

namespace noxa {

using Palette = std::array<std::uint8_t, 768>;

}  // namespace noxa
