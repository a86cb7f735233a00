// The one PNG writer: its colour type by content, the chunks it writes and
// no others, the pixels read back exactly (colours under clear pixels, the
// indices of two entries of one colour), and what it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_files/picture_file.h"
#include "image_files/png_writer.h"

namespace noxa::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using image_files::PngPalette;

// Reads four bytes as a big-endian number, the byte order of PNG chunk lengths and of the IHDR
// fields.
std::uint32_t BigEndian(const Bytes& bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
         bytes[at + 3];
}

// The file's chunk types in order, IDATs as one, with each chunk's size
// after its type for those whose size the choice of bytes fixes.
std::string Chunks(const Bytes& png) {
  std::string chunks;
  // Starts after the 8-byte signature. Each chunk is length (4), type (4), data and CRC (4), so
  // the next begins 12 + size on; the loop stops when a header no longer fits.
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t size = BigEndian(png, at);
    const std::string type(png.begin() + std::ptrdiff_t(at) + 4, png.begin() + std::ptrdiff_t(at) + 8);
    // Records only the first IDAT, so any number of IDAT chunks gives one "IDAT".
    if (type != "IDAT" || chunks.find("IDAT") == std::string::npos) {
      chunks += (chunks.empty() ? "" : " ") + type;
      // A full PLTE of 256 entries is 768 bytes, and a tRNS holds one alpha per entry up to the
      // last it covers.
      if (type == "PLTE" || type == "tRNS") chunks += ":" + std::to_string(size);
    }
    at += 12 + size;
  }
  return chunks;
}

// Byte 25 is IHDR's colour type: 8 signature, 8 length and type, 4 width, 4 height, 1 bit depth.
// Returns -1 for a file too short to have one.
int ColourType(const Bytes& png) { return png.size() > 25 ? png[25] : -1; }

// Wraps the bytes as a Picture; nothing checks that their count fits the size.
Picture Made(PixelFormat format, int width, int height, Bytes bytes) {
  return Picture{format, width, height, PictureBytes(bytes.begin(), bytes.end())};
}

// Colour type 2 (RGB) is expected whenever every pixel is opaque, and 6 (RGBA) once any alpha is
// below 255. In 5-6-5 the word 0xF81F, stored 1F F8, has red 31 and blue 31, each read as 255;
// 0x07E0 has green 63, also 255. The X byte of BGRX is dropped.
TEST(PngWriter, ColourTypeFollowsThePixelsWhichReadBackExactly) {
  // clang-format off
  struct Case {
    std::string what;
    Picture picture;
    int colourType;
    Bytes rgba;  // as the reader gives them back
  } cases[] = {
      {"RGB", Made(PixelFormat::Rgb24, 2, 1, {1, 2, 3, 250, 251, 252}), 2, {1, 2, 3, 255, 250, 251, 252, 255}},
      {"BGR", Made(PixelFormat::Bgr24, 2, 1, {3, 2, 1, 252, 251, 250}), 2, {1, 2, 3, 255, 250, 251, 252, 255}},
      {"BGRX", Made(PixelFormat::Bgrx32, 1, 2, {3, 2, 1, 0, 6, 5, 4, 0}), 2, {1, 2, 3, 255, 4, 5, 6, 255}},
      {"5-6-5 words", Made(PixelFormat::Rgb565, 2, 1, {0x1F, 0xF8, 0xE0, 0x07}), 2, {255, 0, 255, 255, 0, 255, 0, 255}},
      {"RGBA, every pixel opaque", Made(PixelFormat::Rgba32, 2, 1, {1, 2, 3, 255, 4, 5, 6, 255}), 2,
       {1, 2, 3, 255, 4, 5, 6, 255}},
      {"RGBA, a pixel clear, its colour kept", Made(PixelFormat::Rgba32, 2, 1, {1, 2, 3, 255, 4, 5, 6, 0}), 6,
       {1, 2, 3, 255, 4, 5, 6, 0}},
      {"RGBA, a pixel half clear", Made(PixelFormat::Rgba32, 1, 1, {9, 8, 7, 128}), 6, {9, 8, 7, 128}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const Bytes png = image_files::EncodePng(c.picture, error);
    ASSERT_FALSE(png.empty()) << error;
    EXPECT_EQ(ColourType(png), c.colourType);
    EXPECT_EQ(Chunks(png), "IHDR IDAT IEND") << "no pHYs, time or text: the bytes are the pixels' alone";
    const auto in = image_files::ReadPictureBytes(png, error);
    ASSERT_TRUE(in) << error;
    EXPECT_EQ(in->picture.format, PixelFormat::Rgba32);
    EXPECT_EQ(in->picture.width, c.picture.width);
    EXPECT_EQ(Bytes(in->picture.bytes.begin(), in->picture.bytes.end()), c.rgba);
    // Encoding twice must give equal bytes, so nothing in the file varies between runs.
    EXPECT_EQ(image_files::EncodePng(c.picture, error), png) << "the same pixels, the same bytes";
  }
}

TEST(PngWriter, IndexedKeepsIndicesEveryEntryAndClearEntries) {
  PngPalette palette;
  // Entry i is (i, 255 - i, 7), so every entry differs until entry 2 copies entry 1.
  for (int i = 0; i < 256; ++i) palette.colours[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(255 - i), 7};
  palette.colours[2] = palette.colours[1];  // two entries of one colour stay apart
  // Index 255 is used, so the last entry must be written too.
  const Picture indices = Made(PixelFormat::Index8, 3, 2, {1, 2, 255, 0, 5, 1});
  struct Case {
    std::string what;
    std::vector<int> clear;
    std::string chunks;
  } cases[] = {
      {"opaque", {}, "IHDR PLTE:768 IDAT IEND"},
      {"entries 0 and 5 clear: alpha up to the last clear entry", {0, 5}, "IHDR PLTE:768 tRNS:6 IDAT IEND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PngPalette withClear = palette;
    // Clear entries are set on a copy, so each case starts from the opaque palette.
    for (int entry : c.clear) withClear.clear[std::size_t(entry)] = true;
    std::string error;
    const Bytes png = image_files::EncodeIndexedPng(indices, withClear, error);
    ASSERT_FALSE(png.empty()) << error;
    EXPECT_EQ(ColourType(png), 3);
    // With entries 0 and 5 clear, the tRNS stops at entry 5 and holds 6 alphas; with none clear it
    // is left out.
    EXPECT_EQ(Chunks(png), c.chunks);
    const auto in = image_files::ReadPictureBytes(png, error);
    ASSERT_TRUE(in) << error;
    ASSERT_EQ(in->picture.format, PixelFormat::Index8);
    EXPECT_EQ(in->picture.bytes, indices.bytes);
    ASSERT_TRUE(in->palette);
    // The read-back palette must match all 256 entries, the duplicate included.
    EXPECT_EQ(*in->palette, palette.colours);
    EXPECT_EQ(in->clearEntries, withClear.clear);
  }
}

TEST(PngWriter, APictureWiderThanAMillionPixelsIsWritten) {
  // Three bytes for each of 1,000,001 pixels in one row.
  const Picture strip = Made(PixelFormat::Rgb24, 1'000'001, 1, Bytes(3'000'003, 9));
  std::string error;
  const Bytes png = image_files::EncodePng(strip, error);
  ASSERT_FALSE(png.empty()) << error;
  const auto in = image_files::ReadPictureBytes(png, error);
  ASSERT_TRUE(in) << error;
  EXPECT_EQ(in->picture.width, 1'000'001);
}

TEST(PngWriter, RefusesWhatPngCannotHoldWithALine) {
  struct Case {
    std::string what;
    Picture picture;
    bool indexed;
    std::string error;
  } cases[] = {
      {"a side of 0", Made(PixelFormat::Rgb24, 0, 4, {}), false, "PNG cannot hold a picture with a side of 0"},
      {"bytes missing", Made(PixelFormat::Rgb24, 2, 2, {1, 2, 3}), false, "not a whole picture"},
      {"indices without a palette", Made(PixelFormat::Index8, 1, 1, {0}), false,
       "an indexed picture needs its palette"},
      {"colours as indices", Made(PixelFormat::Rgb24, 1, 1, {0, 0, 0}), true, "not an indexed picture"},
      {"indexed, a side of 0", Made(PixelFormat::Index8, 3, 0, {}), true, "PNG cannot hold a picture with a side of 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // Indexed cases pass an empty palette, as the error is expected before the palette matters.
    const Bytes png = c.indexed ? image_files::EncodeIndexedPng(c.picture, PngPalette{}, error)
                                : image_files::EncodePng(c.picture, error);
    EXPECT_TRUE(png.empty());
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace noxa::test
