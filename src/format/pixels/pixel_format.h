#pragma once
// The pixel formats a frame is decoded into, and the conversions of the
// decoders, shared with everything that must produce the same bytes.

#include <cstdint>

#include "format/pixels/palette.h"

namespace noxa {

// None stores no pixel: the stream is read exactly as a decode reads it, for
// the report alone.
// Index8 stores each pixel's palette index as the file holds it, for a
// paletted (VIDEO 19) set; a 16-bit set's pixels then stay 0. With Rgb565 for
// a 16-bit set it gives the values a file stores, where two indices of one
// colour stay apart.
// Rgb24 and Rgba32 are true colour, as the outputs other than TGA write it
// (each field widened by repeating its top bits: WordToTrueColour), red
// first; Rgba32's fourth byte is 255, or 0 for a clear pixel. Bgr24 and
// Bgrx32 hold the decoders' widening (WordToBgr), which TGA files keep.
enum class PixelFormat { None, Rgb565, Bgr24, Bgrx32, Index8, Rgb24, Rgba32 };

constexpr int BytesPerPixelOf(PixelFormat format) {
  switch (format) {
    case PixelFormat::Rgb565: return 2;
    case PixelFormat::Bgr24: return 3;
    case PixelFormat::Bgrx32: return 4;
    case PixelFormat::Index8: return 1;
    case PixelFormat::Rgb24: return 3;
    case PixelFormat::Rgba32: return 4;
    case PixelFormat::None: break;
  }
  return 0;
}

// The format of a display's or an export's 16, 24 or 32 bits per pixel;
// None for any other depth.
constexpr PixelFormat PixelFormatOfDepth(std::uint32_t bitsPerPixel) {
  switch (bitsPerPixel) {
    case 16: return PixelFormat::Rgb565;
    case 24: return PixelFormat::Bgr24;
    case 32: return PixelFormat::Bgrx32;
    default: return PixelFormat::None;
  }
}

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

// Colours compared at the 5-6-5 precision of the game's 16-bit words, so
// that "#ff00ff" finds the magenta the files store, which widens to
// (255, 3, 255).
constexpr bool SameStoredColour(TrueColour a, TrueColour b) {
  return a.red >> 3 == b.red >> 3 && a.green >> 2 == b.green >> 2 && a.blue >> 3 == b.blue >> 3;
}

}  // namespace noxa
