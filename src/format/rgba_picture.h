#pragma once
// A frame in true colour with an alpha byte a pixel: what the animations,
// the sheets and the page are made from. Alpha is 255, or 0 where a pixel
// is to show what lies behind; such a clear pixel keeps its colour, for the
// encoders that keep colours under clear pixels.

#include <cstdint>
#include <optional>
#include <vector>

#include "format/bgr_picture.h"
#include "format/pixel_format.h"

namespace noxa {

// Rows from the top, each left to right, 4 bytes a pixel (red, green, blue,
// alpha), without gaps. A frame without pixels has both sides 0.
struct RgbaPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t, UnsetAllocator<std::uint8_t>> rgba;

  bool Empty() const { return width <= 0 || height <= 0; }
};

// `frame` of `set` decoded, widened to true colour as DecodeToTrueColour
// widens it, opaque; with `clearKey`, the pixels that store that value
// (a 16-bit set's word, a paletted set's index; see key_colour.h) are clear,
// which is how the viewer shows the key colour as transparent. What
// DecodeToPicture refuses, this refuses too.
std::optional<RgbaPicture> DecodeToRgba(FileStream& file, const FrameSet& set, const FrameEntry& frame,
                                        std::optional<std::uint32_t> clearKey = std::nullopt,
                                        DecodeReport* report = nullptr);

// Colours compared at the 5-6-5 precision of the game's 16-bit words, so
// that "#ff00ff" finds the magenta the files store, which widens to
// (255, 3, 255).
constexpr bool SameStoredColour(TrueColour a, TrueColour b) {
  return a.red >> 3 == b.red >> 3 && a.green >> 2 == b.green >> 2 && a.blue >> 3 == b.blue >> 3;
}

// Every pixel of `colour` (SameStoredColour) becomes clear, keeping its colour.
void ClearColour(RgbaPicture& picture, TrueColour colour);

}  // namespace noxa
