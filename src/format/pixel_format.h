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

// A colour at 8 bits a field, red first, as the outputs other than TGA write
// it: each field widened by repeating its top bits, so that black is 0 and a
// full field 255.
struct TrueColour {
  std::uint8_t red, green, blue;
  friend bool operator==(const TrueColour&, const TrueColour&) = default;
};

constexpr std::uint8_t Widen5(unsigned v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }
constexpr std::uint8_t Widen6(unsigned v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }

constexpr TrueColour WordToTrueColour(std::uint16_t word) {
  return {Widen5(word >> 11), Widen6((word >> 5) & 0x3F), Widen5(word & 0x1F)};
}

// A palette entry's 6-bit values widened the same way; a stored value above
// 63 keeps its low six bits, as the 6-bit hardware did.
constexpr TrueColour PaletteEntryToTrueColour(const Palette& palette, std::uint8_t index) {
  const unsigned base = index * 3u;
  return {Widen6(palette[base] & 0x3Fu), Widen6(palette[base + 1] & 0x3Fu), Widen6(palette[base + 2] & 0x3Fu)};
}

}  // namespace noxa
