// TGA files as painting programs write them, built from bytes: raw and
// run-length coded, true colour of 16, 24 and 32 bits, grey and
// colour-mapped, from either corner; runs that cross rows; files whose runs
// or pixels do not fit refused with a line, every prefix of a whole file
// among them.

#include "format/tga/tga_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace noxa {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One TGA file to build; the defaults give a raw 24-bit true-colour picture, type 2, with no
// colour map.
struct TgaRecipe {
  int type = 2;
  int width = 0, height = 0;
  int depth = 24;
  int descriptor = 0x20;  // top row first
  Bytes body{};           // what follows the header and the map
  Bytes map{};            // colour-map entries, 24 bits each
  // Only the low byte reaches the header, so it must stay below 256; pixel index i then reads map
  // entry i minus mapFirst.
  int mapFirst = 0;
};

// Writes the 18-byte header little-endian (id length 3, colour-map type 1 only when entries are
// given, 24-bit entries, origin 0, width, height, depth, descriptor), then the id, the map and the
// body; sides above 65535 lose their high bits.
Bytes TgaOf(const TgaRecipe& r) {
  const int mapLength = int(r.map.size() / 3);
  Bytes out = {3,
               std::uint8_t(mapLength > 0 ? 1 : 0),
               std::uint8_t(r.type),
               std::uint8_t(r.mapFirst),
               0,
               std::uint8_t(mapLength),
               std::uint8_t(mapLength >> 8),
               std::uint8_t(mapLength > 0 ? 24 : 0),
               0,
               0,
               0,
               0,
               std::uint8_t(r.width),
               std::uint8_t(r.width >> 8),
               std::uint8_t(r.height),
               std::uint8_t(r.height >> 8),
               std::uint8_t(r.depth),
               std::uint8_t(r.descriptor)};
  // The image id the header's first byte counts. Appended one by one: GCC 12
  // warns of a copy past the header's 18 bytes for an initializer list insert.
  for (const char c : {'i', 'd', '!'}) out.push_back(std::uint8_t(c));
  // The map and the body follow the id, so the reader must skip the id by its length byte and the
  // map by its entry count to reach the pixels.
  out.insert(out.end(), r.map.begin(), r.map.end());
  out.insert(out.end(), r.body.begin(), r.body.end());
  return out;
}

// Descriptor bit 0x20 puts the top row first, 0x10 the right column first, and the low four bits
// count alpha bits: 0x28 is top-first with 8 alpha bits, 0 is bottom-first.
TEST(TgaReader, EachKindGivesItsPixelsFromTheTopLeft) {
  const struct {
    const char* name;
    TgaRecipe recipe;
    Bytes pixels;  // blue, green, red from the top left
    Bytes alpha;
  } cases[] = {
      {"raw 24, bottom row first",
       {.width = 2, .height = 2, .descriptor = 0, .body = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}},
       {3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2},
       {}},
      {"raw 24, right to left",
       {.width = 2, .height = 1, .descriptor = 0x30, .body = {1, 1, 1, 2, 2, 2}},
       {2, 2, 2, 1, 1, 1},
       {}},
      {"run-length 24: a run over the end of a row, raw pixels after it",
       {.type = 10, .width = 3, .height = 2, .body = {0x83, 9, 8, 7, 0x01, 1, 2, 3, 4, 5, 6}},
       {9, 8, 7, 9, 8, 7, 9, 8, 7, 9, 8, 7, 1, 2, 3, 4, 5, 6},
       {}},
      {"run-length 24, bottom row first: the run still fills the file's order",
       {.type = 10, .width = 2, .height = 2, .descriptor = 0, .body = {0x82, 9, 9, 9, 0x00, 5, 5, 5}},
       {9, 9, 9, 5, 5, 5, 9, 9, 9, 9, 9, 9},
       {}},
      {"run-length 32 with alpha",
       {.type = 10,
        .width = 3,
        .height = 1,
        .depth = 32,
        .descriptor = 0x28,
        .body = {0x81, 1, 2, 3, 0, 0x00, 4, 5, 6, 200}},
       {1, 2, 3, 1, 2, 3, 4, 5, 6},
       {0, 0, 200}},
      {"16 bits with an alpha bit: 5-5-5 widened, the top bit opaque",
       {.width = 3, .height = 1, .depth = 16, .descriptor = 0x21, .body = {0x1F, 0x80, 0xFF, 0x7F, 0x00, 0xFC}},
       {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF},
       {0xFF, 0, 0xFF}},
      {"16 bits with no alpha bits: the top bit says nothing",
       {.width = 1, .height = 1, .depth = 16, .body = {0x10, 0x42}},
       {0x84, 0x84, 0x84},
       {}},
      {"run-length 16",
       {.type = 10, .width = 2, .height = 1, .depth = 15, .body = {0x81, 0xE0, 0x03}},
       {0, 0xFF, 0, 0, 0xFF, 0},
       {}},
      {"grey, raw and run-length",
       {.type = 11, .width = 3, .height = 1, .depth = 8, .body = {0x00, 7, 0x81, 200}},
       {7, 7, 7, 200, 200, 200, 200, 200, 200},
       {}},
      {"colour-mapped from entry 2, run-length",
       {.type = 9,
        .width = 3,
        .height = 1,
        .depth = 8,
        .body = {0x81, 3, 0x00, 2},
        .map = {1, 2, 3, 4, 5, 6},
        .mapFirst = 2},
       {4, 5, 6, 4, 5, 6, 1, 2, 3},
       {}},
      {"0 x 5: an empty frame's export", {.width = 0, .height = 5}, {}, {}},
  };
  // A packet with the top bit set is a run of the low seven bits plus one: in the third case 0x83
  // gives four pixels 9, 8, 7, filling row 0 and the first of row 1, then raw 0x01 gives two.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const Bytes file = TgaOf(c.recipe);
    // ReadTgaSize reads only the header and must agree on width with the full read.
    const auto size = ReadTgaSize(file, error);
    ASSERT_TRUE(size) << error;
    EXPECT_EQ(size->width, c.recipe.width);
    const auto image = ReadTga(file, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, c.recipe.width);
    EXPECT_EQ(image->height, c.recipe.height);
    // A 5-bit channel widens by repeating its high bits, so 16 becomes 0x84; with mapFirst 2,
    // index 3 reads entry 1, giving 4, 5, 6.
    EXPECT_EQ(image->pixels, c.pixels);
    EXPECT_EQ(image->alpha, c.alpha);
  }
}

TEST(TgaReader, RunsAndPixelsThatDoNotFitAreRefused) {
  // Twelve pixels of 4 x 3: a run of 6 (0x85), three raw pixels (0x02) and a run of 3 (0x82) end
  // exactly on the last pixel.
  const Bytes whole = TgaOf(
      {.type = 10, .width = 4, .height = 3, .body = {0x85, 1, 2, 3, 0x02, 4, 4, 4, 5, 5, 5, 6, 6, 6, 0x82, 7, 7, 7}});
  {
    std::string error;
    ASSERT_TRUE(ReadTga(whole, error)) << error;
  }
  const struct {
    const char* name;
    Bytes file;
    const char* error;
  } cases[] = {
      {"a run past the last pixel", TgaOf({.type = 10, .width = 2, .height = 1, .body = {0x82, 1, 2, 3}}),
       "a run-length packet passes the last pixel of the picture"},
      {"raw pixels past the last pixel",
       TgaOf({.type = 10, .width = 2, .height = 1, .body = {0x02, 1, 1, 1, 2, 2, 2, 3, 3, 3}}),
       "a run-length packet passes the last pixel of the picture"},
      {"a packet cut short", TgaOf({.type = 10, .width = 2, .height = 1, .body = {0x01, 1, 1, 1, 2}}),
       "the pixels end before the picture is full"},
      {"more pixels than any runs of these bytes give",
       TgaOf({.type = 10, .width = 65535, .height = 65535, .body = {0xFF, 1, 1, 1}}),
       "the pixels end before the picture is full"},
      {"raw pixels cut short", TgaOf({.width = 2, .height = 2, .body = {1, 2, 3}}),
       "the pixels end before the picture is full"},
      {"an index past the map", TgaOf({.type = 1, .width = 1, .height = 1, .depth = 8, .body = {5}, .map = {1, 2, 3}}),
       "a pixel names an entry the colour map does not have"},
      {"another image type", TgaOf({.type = 32, .width = 1, .height = 1, .body = {1, 2, 3}}),
       "not a TGA file of a kind that is read (true colour, grey or colour-mapped, raw or run-length coded)"},
      {"an unknown depth", TgaOf({.width = 1, .height = 1, .depth = 12, .body = {1, 2, 3}}),
       "not a TGA file of a kind that is read (true colour, grey or colour-mapped, raw or run-length coded)"},
      {"a header cut short", Bytes(whole.begin(), whole.begin() + 17), "too short for a TGA file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // A run of 3 into 2 pixels is refused rather than clipped, and the 17-byte header is one byte
    // short of 18.
    EXPECT_FALSE(ReadTga(c.file, error));
    // Messages are compared whole, so changing any reader's wording breaks these cases.
    EXPECT_EQ(error, c.error);
  }
  // Every prefix of a whole run-length file is refused, none read past its end.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    std::string error;
    // Each prefix, from 0 bytes to one short of the whole, is its own vector of exactly that size;
    // any message will do.
    EXPECT_FALSE(ReadTga(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(size)), error)) << size;
    EXPECT_FALSE(error.empty()) << size;
  }
}

}  // namespace
}  // namespace noxa
