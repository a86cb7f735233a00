#pragma once
// Turning 24-bit pictures (blue, green, red) back into the frames of a
// container: 5-6-5 words for 16-bit frames, palette indices for paletted ones,
// coded as compactly as the decoders allow.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "format/containers/container_writer.h"
#include "format/containers/frame_table.h"
#include "format/pixels/picture.h"
#include "format/pixels/pixel_format.h"

namespace noxa {

// The 5-6-5 word whose 24-bit colour is `colour`, or the word whose colour is
// nearest. A picture comes back in either widening: the TGA one (red and
// blue gain three set bits, green gains the top two bits of blue) or true
// colour (each field repeats its top bits). Either keeps the word's fields as
// the colour's top bits, so a colour that one of them produced has exactly
// one word: red5 = red >> 3, green6 = green >> 2, blue5 = blue >> 3. Only a
// colour that neither produces is inexact.
std::uint16_t NearestWord(Bgr colour, bool* exact = nullptr);

// Whether `colour` is what one of the two widenings makes of `word`.
bool WidenedFrom(std::uint16_t word, Bgr colour);

// A picture to pack: its colours, a Bgr24 picture, and for a picture read
// from an indexed file its own indices, an Index8 picture of the same size
// (empty for any other). A paletted frame keeps each index whose palette
// entry is the pixel's colour, so two entries of one colour stay apart.
struct PictureToPack {
  Picture colours;
  Picture indices;
  std::size_t partlyClear = 0;  // pixels of alpha 1 to 254, taken as opaque
};

enum class Coding { Shortest, Raw, RunLength };

// A 16-bit frame; `changed` grows by the pixels whose colour no word has.
EncodedFrame PackFrame16(const Picture& colours, Coding coding, std::size_t& changed);

// The palette of a set of pictures: each distinct colour, taken to 6 bits.
// Empty, with `error` set, when they hold more than 256 colours and
// `quantize` is false; with `quantize` the 256 commonest colours are kept.
std::optional<Palette> BuildPalette(std::span<const PictureToPack> pictures, bool quantize, std::string& error);

// A paletted frame through `palette` (nearest entry where none is exact); an
// entry's colour is exact in either widening of its 6-bit values.
EncodedFrame PackFrame8(const PictureToPack& picture, const Palette& palette, std::size_t& changed);

}  // namespace noxa
