#pragma once
// A frame decoded in true colour: what the outputs other than TGA write
// (PNG, GIF, WebP, sheets, the clipboard), each 5-bit or 6-bit field
// widened by repeating its top bits, so that black is 0 and white 255.

#include <cstdint>
#include <optional>
#include <vector>

#include "format/bgr_picture.h"

namespace noxa {

// Rows from the top, each left to right, 3 bytes a pixel (red, green, blue),
// without gaps.
struct TrueColourPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t, UnsetAllocator<std::uint8_t>> rgb;
};

// `frame` of `set` decoded and widened to true colour; what DecodeToPicture
// refuses, this refuses too. A paletted set's pixels take their palette
// entry's colour.
std::optional<TrueColourPicture> DecodeToTrueColour(FileStream& file, const FrameSet& set, const FrameEntry& frame,
                                                    DecodeReport* report = nullptr);

// A paletted frame's indices as the file holds them, one byte a pixel; what
// DecodeToPicture refuses, this refuses too.
std::optional<std::vector<std::uint8_t>> DecodeToIndices(FileStream& file, const FrameSet& set,
                                                         const FrameEntry& frame, DecodeReport* report = nullptr);

}  // namespace noxa
