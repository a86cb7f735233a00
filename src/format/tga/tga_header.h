#pragma once
// The 18-byte header that opens every exported TGA file.

#include <array>
#include <cstdint>

namespace noxa {

using TgaHeader = std::array<std::uint8_t, 18>;

// Exported pixels are blue, green, red.
inline constexpr int kTgaBytesPerPixel = 3;

// Uncompressed true colour (type 2), 24 bits per pixel, origin at the top left
// (descriptor 0x20), no image id and no colour map, although the colour-map
// entry size still says 24. Width and height keep their low 16 bits.
TgaHeader MakeTgaHeader(int width, int height);

}  // namespace noxa
