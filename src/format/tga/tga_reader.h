#pragma once
// Reading TGA files: true colour (15, 16, 24 or 32 bits), grey (8 bits) and
// colour-mapped (8-bit indices into a map of 15, 16, 24 or 32-bit entries),
// each stored raw or run-length coded, from either corner. That is what the
// export writes and what painting programs save (GIMP's TGA is run-length
// coded by default).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace noxa {

// A picture as rows from the top, 3 bytes a pixel: blue, green, red.
struct BgrImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;
  // One byte a pixel, 0 for fully transparent; empty when the file has no
  // alpha (24 bits, 32 or 16 with no alpha bits in its descriptor).
  std::vector<std::uint8_t> alpha;
  // An indexed picture's own indices, one byte a pixel; empty otherwise.
  std::vector<std::uint8_t> indices;
};

struct TgaSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The size in the header of a TGA file of a kind this reader takes, read
// before anything is allocated; nothing, with `error` set, for bytes whose
// header is no such file's (too short, another image type or depth).
std::optional<TgaSize> ReadTgaSize(std::span<const std::uint8_t> bytes, std::string& error);

// Empty, with `error` set, when the bytes are not such a file or hold fewer
// pixels than its header promises. A run-length packet may run on into the
// next row, never past the last pixel. Pictures of 0 pixels (0 x N, N x 0)
// are read.
std::optional<BgrImage> ReadTga(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace noxa
