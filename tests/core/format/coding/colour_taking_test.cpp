#include "format/coding/colour_taking.h"

#include <gtest/gtest.h>

#include <vector>

namespace noxa {
namespace {

// Entries 0 to 3 hold the 6-bit greys 10, 20, 20 and 40 (entries 1 and 2
// are twins); the rest are white.
Palette Greys() {
  Palette palette{};
  palette.fill(63);
  const int levels[] = {10, 20, 20, 40};
  for (int e = 0; e < 4; ++e) palette[3 * e] = palette[3 * e + 1] = palette[3 * e + 2] = std::uint8_t(levels[e]);
  return palette;
}

// A grey of the palette, as its true-colour widening gives it.
Bgr Grey(int sixBits) {
  const auto level = std::uint8_t((sixBits << 2) | (sixBits >> 4));
  return {level, level, level};
}

Picture Bgr24(const std::vector<Bgr>& pixels) {
  Picture picture{PixelFormat::Bgr24, int(pixels.size()), 1, {}};
  for (const Bgr c : pixels) picture.bytes.insert(picture.bytes.end(), {c.blue, c.green, c.red});
  return picture;
}

// Each pixel's entry: a colour two entries hold takes the pixel's own
// (preferred) index when it is one of them, else the lower; a colour none
// holds takes the nearest, is counted, and is listed commonest first.
TEST(TakeIndices, TwinsKeepThePreferredEntryAndLackingColoursTakeTheNearest) {
  struct Case {
    const char* what;
    std::vector<Bgr> pixels;
    std::vector<std::uint8_t> preferred;
    std::vector<std::uint8_t> indices;
    std::size_t nearest;
    std::vector<std::size_t> missingPixels;
  };
  const Bgr dark{8, 8, 8}, light{200, 200, 200};  // no entry's colours
  const Case cases[] = {
      {"exact, no preference", {Grey(10), Grey(20), Grey(40)}, {}, {0, 1, 3}, 0, {}},
      {"twin preferred", {Grey(20), Grey(20)}, {2, 3}, {2, 1}, 0, {}},
      {"lacking", {light, dark, dark, Grey(10)}, {}, {3, 0, 0, 0}, 3, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture picture = Bgr24(c.pixels);
    const TakenColours taken = TakeIndices({picture}, Greys(), c.preferred, 0);
    EXPECT_EQ(taken.indices, c.indices);
    EXPECT_EQ(taken.nearest, c.nearest);
    std::vector<std::size_t> missing;
    for (const MissingColour& colour : taken.missing) missing.push_back(colour.pixels);
    EXPECT_EQ(missing, c.missingPixels);
  }
}

// An indexed picture in the palette's own colours keeps its indices, twins
// and entries marked clear among them; once one of its entries differs,
// its colours are taken, a twin goes to the lower entry and a clear entry
// takes the clear index.
TEST(TakeIndices, AnIndexedPictureInThePalettesColoursKeepsItsIndices) {
  PictureIn in;
  in.picture = {PixelFormat::Index8, 3, 1, {2, 1, 3}};
  in.palette.emplace();
  for (int e = 0; e < 256; ++e) (*in.palette)[std::size_t(e)] = PaletteEntryToTrueColour(Greys(), std::uint8_t(e));
  in.clearEntries[3] = true;
  TakenColours taken = TakeIndices(ColoursOf(in), Greys(), {}, 7);
  EXPECT_EQ(taken.indices, (std::vector<std::uint8_t>{2, 1, 3}));
  EXPECT_EQ(taken.clear, 0u);

  (*in.palette)[3] = {1, 2, 3};  // a colour of no entry: the colours are taken
  taken = TakeIndices(ColoursOf(in), Greys(), {}, 7);
  EXPECT_EQ(taken.indices, (std::vector<std::uint8_t>{1, 1, 7}));
  EXPECT_EQ(taken.clear, 1u);
}

// Clear pixels take the clear word and end a run; a run of an inexact
// colour counts every pixel as taking the nearest word.
TEST(TakeWords, ClearPixelsAndNearestWordsAreCountedPerPixel) {
  Picture picture{PixelFormat::Rgba32, 6, 1, {}};
  const TrueColour exact = WordToTrueColour(0x1234);
  const std::uint8_t pixels[][4] = {
      {exact.red, exact.green, exact.blue, 255},
      {1, 1, 1, 255},
      {1, 1, 1, 128},
      {1, 1, 1, 0},
      {1, 1, 1, 255},
      {1, 1, 1, 255},
  };
  for (const auto& p : pixels) picture.bytes.insert(picture.bytes.end(), p, p + 4);
  const TakenColours taken = TakeWords({picture}, 0xBEEF);
  const std::uint16_t near = NearestWord({1, 1, 1});
  EXPECT_EQ(taken.words, (std::vector<std::uint16_t>{0x1234, near, near, 0xBEEF, near, near}));
  EXPECT_EQ(taken.nearest, 4u);
  EXPECT_EQ(taken.clear, 1u);
  EXPECT_EQ(taken.partlyClear, 1u);
}

}  // namespace
}  // namespace noxa
