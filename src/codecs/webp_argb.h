#pragma once
// A pixel as libwebp's ARGB pictures hold it: one 32-bit word, alpha in its
// top byte, then red, green and blue.

#include <cstdint>

namespace noxa::codecs {

constexpr std::uint32_t WebpArgb(const std::uint8_t* rgba) {
  return std::uint32_t(rgba[3]) << 24 | std::uint32_t(rgba[0]) << 16 | std::uint32_t(rgba[1]) << 8 | rgba[2];
}

}  // namespace noxa::codecs
