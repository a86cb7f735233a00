#pragma once
// Reading uncompressed true-colour TGA files (type 2, 24 or 32 bits, either
// origin): the files the export writes, and what most programs save.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace noxa {

// A picture as rows from the top, 3 bytes a pixel: blue, green, red.
struct BgrImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;
  // One byte a pixel, 0 for fully transparent; empty when the file has no
  // alpha (24 bits, or 32 with no alpha bits in its descriptor).
  std::vector<std::uint8_t> alpha;
  // An indexed picture's own indices, one byte a pixel; empty otherwise.
  std::vector<std::uint8_t> indices;
};

// Empty, with `error` set, when the bytes are not such a file.
std::optional<BgrImage> ReadTga(const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace noxa
