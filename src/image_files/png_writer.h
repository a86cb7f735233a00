#pragma once
// The one PNG writer: every PNG noxatool, the window and the page make comes
// from here (libpng, no Qt), so that the same pixels give the same bytes
// wherever they are written.
//
// The bytes, chosen once:
// - The colour type follows the content: an Index8 picture is indexed, its
//   256 entries in the palette (so the file's indices and every entry come
//   back as they were, two entries of one colour apart) and a tRNS chunk up
//   to the last clear entry when one is; true colour is RGB when every pixel
//   is opaque and RGBA only when one is not, the colours under clear pixels
//   kept as they are.
// - 8 bits a sample, no interlace, and no chunk but those: no pHYs (the
//   frames are the game's pixels, with no size on paper; the 100 dpi that
//   Qt's writer stamped on them was its default for a process without a
//   screen, not a choice), no time and no text, so the bytes depend on the
//   pixels alone.
// - libpng's filtering and zlib's level 6: adaptive filters on true colour,
//   none on indices, as libpng and Qt's writer before it chose, so the pixel
//   data deflates to what the earlier exports held.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "format/pixels/picture.h"
#include "format/pixels/pixel_format.h"

namespace noxa::image_files {

// An indexed picture's entries in true colour, each opaque or clear.
struct PngPalette {
  std::array<TrueColour, 256> colours{};
  std::array<bool, 256> clear{};
};

// Each returns the whole file, or nothing with `error` one line: a side of
// 0 (which PNG cannot hold), a picture without all its bytes, memory short.
// `working` (which may be empty) is called every few hundred rows, for a
// caller that watches a long encode for signs of life.

// A true-colour picture of any format but Index8.
std::vector<std::uint8_t> EncodePng(const Picture& picture, std::string& error,
                                    const std::function<void()>& working = {});

// An Index8 picture, the indices as they are, with `palette`.
std::vector<std::uint8_t> EncodeIndexedPng(const Picture& indices, const PngPalette& palette, std::string& error,
                                           const std::function<void()>& working = {});

}  // namespace noxa::image_files
