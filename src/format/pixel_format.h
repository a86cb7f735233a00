#pragma once
// The pixel conversions of the decoders, shared with everything that must
// produce the same bytes.

#include <cstdint>

#include "format/frame_table.h"

namespace noxa {

// A 5-6-5 word at 24 bits, as blue, green, red. Red and blue have their three
// low bits set (a zero field gives 7); green is bits 3 to 10 of the word, so
// its low two bits are the top two of blue. Every bit of the word survives,
// which is what lets a 24-bit picture be taken back to its words.
struct Bgr {
  std::uint8_t blue, green, red;
  friend bool operator==(const Bgr&, const Bgr&) = default;
};

constexpr Bgr WordToBgr(std::uint16_t word) {
  return {static_cast<std::uint8_t>(((word & 0x1F) << 3) | 7), static_cast<std::uint8_t>((word >> 3) & 0xFF),
          static_cast<std::uint8_t>(((word >> 8) | 7) & 0xFF)};
}

// A palette entry's 6-bit values widened to 8 bits (the two top bits of a
// value above 63 are lost).
constexpr Bgr PaletteEntryToBgr(const Palette& palette, std::uint8_t index) {
  const unsigned base = index * 3u;
  return {static_cast<std::uint8_t>(palette[base + 2] << 2), static_cast<std::uint8_t>(palette[base + 1] << 2),
          static_cast<std::uint8_t>(palette[base] << 2)};
}

// A widened palette colour as a 5-6-5 word.
constexpr std::uint16_t BgrTo565(Bgr c) {
  return static_cast<std::uint16_t>(((c.red & 0xF8) << 8) | ((c.green & 0xFC) << 3) | (c.blue >> 3));
}

}  // namespace noxa
