#pragma once
// PNG files made in memory, for the page: the browser build has no image
// library of Qt's. Rows are filtered and deflated as libpng does it by
// default, which is how noxatool's PNGs are written (through Qt's writer):
// true-colour rows each take the filter whose bytes sum smallest, deflated
// with zlib's filtered strategy; paletted rows are left unfiltered. The
// pixel data therefore deflates to the very bytes noxatool writes for the
// same pixels and colour type.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "format/picture.h"
#include "format/pixel_format.h"

namespace noxa::web {

// Each calls `working` (which may be empty) every few hundred rows, for a
// caller that watches a long encode for signs of life.

// True colour (RGB) when every pixel is opaque, else with alpha (RGBA),
// colours under clear pixels kept. Nothing for a side of 0, which PNG
// cannot hold.
// `picture` is Rgba32.
std::vector<std::uint8_t> RgbaPng(const Picture& picture, const std::function<void()>& working = {});

// A paletted picture's 256 entries in true colour, each entry opaque or
// clear, so that two entries of one colour stay apart.
struct PngPalette {
  std::array<TrueColour, 256> colours{};
  std::array<bool, 256> clear{};
};
// `indices` is an Index8 picture: the file's indices.
std::vector<std::uint8_t> IndexedPng(const Picture& indices, const PngPalette& palette,
                                     const std::function<void()>& working = {});

}  // namespace noxa::web
