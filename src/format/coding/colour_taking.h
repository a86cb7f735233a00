#pragma once
// Taking a picture's colours into a set's pixels: 5-6-5 words for a 16-bit
// set, entries of its palette for a paletted one, each colour exact where
// the set can hold it and the nearest where it cannot. The editing model
// and the packer both take pictures this way, so that a picture packed into
// a new file and one put into a set become the same pixels.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "format/containers/frame_table.h"
#include "format/pixels/picture.h"
#include "format/pixels/pixel_format.h"

namespace noxa {

// A picture to bring into a set. Its format is Rgb24, Rgba32, Bgr24 or
// Index8; an Index8 picture's indices are entries of `palette`, which it must
// then carry (its colours in true colour, as a PNG's palette holds them).
struct PictureIn {
  Picture picture;
  std::optional<std::array<TrueColour, 256>> palette;
  // An Index8 picture's entries that are marked clear (a PNG's tRNS alpha
  // of 0). Where a paletted set keeps the picture's indices they are
  // indices like any other; where colours are taken their pixels are clear.
  std::array<bool, 256> clearEntries{};
};

// A colour a palette lacks, and how many pixels of the picture have it.
struct MissingColour {
  TrueColour colour{};
  std::size_t pixels = 0;
  friend bool operator==(const MissingColour&, const MissingColour&) = default;
};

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

// The square of the distance between two colours, channel by channel.
int ColourDistance(Bgr a, Bgr b);

// A picture's pixels as a set takes them.
struct TakenColours {
  std::vector<std::uint16_t> words;    // a 16-bit set's
  std::vector<std::uint8_t> indices;   // a paletted set's
  std::size_t nearest = 0;             // pixels that took the nearest word or entry
  std::vector<MissingColour> missing;  // the colours a palette lacks, commonest first
  std::size_t clear = 0;               // clear pixels, given the clear value
  std::size_t partlyClear = 0;         // pixels of alpha 1 to 254, taken as opaque
};

// A picture's colours as taking reads them: the picture, an Index8
// picture's palette and the entries marked clear (none for other formats).
struct PictureColours {
  const Picture& picture;
  const std::array<TrueColour, 256>* palette = nullptr;
  const std::array<bool, 256>* clearEntries = nullptr;
};
inline PictureColours ColoursOf(const PictureIn& in) {
  return {in.picture, in.palette ? &*in.palette : nullptr, &in.clearEntries};
}

// Each pixel's word; a clear pixel (alpha 0, or an Index8 entry marked
// clear) takes `clearWord`.
TakenColours TakeWords(const PictureColours& in, std::uint16_t clearWord);

// Each pixel's entry of `palette`: where more than one entry has its colour
// (in either widening of the 6-bit values), the pixel's `preferred` index
// when it is one of them, else the lowest; where none has it, the nearest
// entry, and the colour is listed as missing. `preferred` is empty or holds
// an index for every pixel. An Index8 picture whose entries are the
// palette's own keeps its indices as they are, clear entries and all. A
// clear pixel takes `clearIndex`.
TakenColours TakeIndices(const PictureColours& in, const Palette& palette, std::span<const std::uint8_t> preferred,
                         std::uint8_t clearIndex);

}  // namespace noxa
