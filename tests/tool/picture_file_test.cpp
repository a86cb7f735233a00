// Pictures read without Qt: PNG of every colour type, bit depth and
// interlacing, with and without transparency, TGA and WebP, each compared
// with the pixels it was written from; oversized and damaged pictures
// refused with a line, empty TGA pictures read.

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "image_files/picture_file.h"
#include "image_files/webp_still.h"

namespace noxa::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Describes a PNG for WritePng to write; left at its defaults it is 8-bit RGB without interlacing.
struct PngRecipe {
  int width = 0, height = 0;
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  // Every row must have the same length, since WritePng finds it by dividing the size by the
  // height.
  Bytes samples{};  // the rows as PNG stores them, packed
  std::vector<png_color> palette{};
  Bytes alphas{};                     // tRNS of a palette
  // Holds the single colour that a grey or RGB PNG marks as transparent; unset means no tRNS for
  // those types.
  std::optional<png_color_16> key{};  // tRNS of grey or RGB
};

// The libpng write callback: it appends each block to the Bytes that png_set_write_fn handed over
// as the io pointer.
void WriteTo(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Builds the file in memory from the recipe: the header, then PLTE and tRNS if given, then the
// rows. The recipe must be valid for libpng.
Bytes WritePng(PngRecipe recipe) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, WriteTo, nullptr);
  png_set_IHDR(png, info, png_uint_32(recipe.width), png_uint_32(recipe.height), recipe.bitDepth, recipe.colourType,
               recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // A PLTE is written only when the recipe has a palette, so non-palette cases carry none.
  if (!recipe.palette.empty()) png_set_PLTE(png, info, recipe.palette.data(), int(recipe.palette.size()));
  // Palette transparency: alpha per entry, in entry order, for as many entries as listed.
  if (!recipe.alphas.empty()) png_set_tRNS(png, info, recipe.alphas.data(), int(recipe.alphas.size()), nullptr);
  // Grey or RGB transparency: one key colour instead of per-entry alphas.
  if (recipe.key) png_set_tRNS(png, info, nullptr, 0, &*recipe.key);
  png_write_info(png, info);
  // Called after the header, so libpng swaps the bytes of each 16-bit sample as it writes, turning
  // Words16's little-endian pairs into the big-endian samples PNG stores.
  if (recipe.bitDepth == 16) png_set_swap(png);  // the samples below are little-endian words
  // Needs a height above 0 and samples that divide into whole rows.
  const std::size_t rowBytes = recipe.samples.size() / std::size_t(recipe.height);
  std::vector<png_bytep> rows;
  for (int y = 0; y < recipe.height; ++y) rows.push_back(recipe.samples.data() + std::size_t(y) * rowBytes);
  // Writes every row; in the interlaced case libpng makes the Adam7 passes itself from these full
  // rows.
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Low byte first: 0x1234 becomes 0x34, 0x12. The swap in WritePng undoes this order.
Bytes Words16(std::initializer_list<int> words) {
  Bytes out;
  for (int word : words) out.insert(out.end(), {std::uint8_t(word & 0xFF), std::uint8_t(word >> 8)});
  return out;
}

// Copies the picture's pixels into a plain vector so they can be compared with the expected Bytes.
Bytes Pixels(const PictureIn& in) { return Bytes(in.picture.bytes.begin(), in.picture.bytes.end()); }

TEST(PictureFile, PngOfEachKindGivesItsPixels) {
  ASSERT_TRUE(image_files::ReadsPng());
  // Pixel i is (i, 10 * i, 7); 10 * 24 = 240 still fits a byte.
  Bytes fiveByFive;  // RGB, 8 bits: each pixel's own colour
  for (int i = 0; i < 25; ++i) fiveByFive.insert(fiveByFive.end(), {std::uint8_t(i), std::uint8_t(10 * i), 7});
  Bytes fiveByFiveRgba;
  for (int i = 0; i < 25; ++i)
    fiveByFiveRgba.insert(fiveByFiveRgba.end(), {std::uint8_t(i), std::uint8_t(10 * i), 7, 255});
  // Worked cases: 16-bit 0x8080 reads as 128 and 0x0101 as 1. Grey 1-bit 101 gives white, black,
  // white. The grey key 9 gives that pixel alpha 0. Palette indices 1, 0 with alphas 0, 128 give
  // entry 1 with alpha 128, then entry 0 with alpha 0.
  const struct {
    const char* name;
    PngRecipe recipe;
    Bytes want;  // Rgba32 bytes
  } cases[] = {
      {"rgb 8", {.width = 2, .height = 1, .samples = {1, 2, 3, 4, 5, 6}}, {1, 2, 3, 255, 4, 5, 6, 255}},
      {"rgba 16: each sample to the nearest 8 bits",
       {.width = 2,
        .height = 1,
        .colourType = PNG_COLOR_TYPE_RGBA,
        .bitDepth = 16,
        .samples = Words16({0xFFFF, 0x0000, 0x8080, 0x0101, 0x0000, 0x1212, 0xFEFE, 0xFFFF})},
       {255, 0, 128, 1, 0, 0x12, 0xFE, 255}},
      {"grey 8 with a transparent grey",
       {.width = 3,
        .height = 1,
        .colourType = PNG_COLOR_TYPE_GRAY,
        .samples = {0, 9, 200},
        .key = png_color_16{0, 0, 0, 0, 9}},
       {0, 0, 0, 255, 9, 9, 9, 0, 200, 200, 200, 255}},
      {"grey 1",
       {.width = 3, .height = 1, .colourType = PNG_COLOR_TYPE_GRAY, .bitDepth = 1, .samples = {0b10100000}},
       {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
      {"grey and alpha 16",
       {.width = 1,
        .height = 1,
        .colourType = PNG_COLOR_TYPE_GRAY_ALPHA,
        .bitDepth = 16,
        .samples = Words16({0x8080, 0})},
       {128, 128, 128, 0}},
      {"palette with a partly clear entry: colours with alpha",
       {.width = 2,
        .height = 1,
        .colourType = PNG_COLOR_TYPE_PALETTE,
        .samples = {1, 0},
        .palette = {{10, 20, 30}, {40, 50, 60}},
        .alphas = {0, 128}},
       {40, 50, 60, 128, 10, 20, 30, 0}},
      {"interlaced rgb", {.width = 5, .height = 5, .interlaced = true, .samples = fiveByFive}, fiveByFiveRgba},
  };
  // Each case is written and read back, and must come back as Rgba32 of its size with no palette.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto in = image_files::ReadPictureBytes(WritePng(c.recipe), error);
    ASSERT_TRUE(in) << error;
    EXPECT_EQ(in->picture.format, PixelFormat::Rgba32);
    EXPECT_EQ(in->picture.width, c.recipe.width);
    EXPECT_EQ(in->picture.height, c.recipe.height);
    // Only palette PNGs keep a palette; everything else is expanded to colours.
    EXPECT_FALSE(in->palette);
    EXPECT_EQ(Pixels(*in), c.want);
  }
}

TEST(PictureFile, PalettePngKeepsItsIndicesAndPalette) {
  // At depth 2 four indices share a byte; at depth 8 each index has its own.
  for (const int depth : {2, 8}) {
    SCOPED_TRACE(depth);
    // Entry 1 marked clear (GIMP's usual export of a cut-out), entry 3 opaque.
    PngRecipe recipe{.width = 3,
                     .height = 2,
                     .colourType = PNG_COLOR_TYPE_PALETTE,
                     .bitDepth = depth,
                     .palette = {{0, 0, 0}, {255, 0, 255}, {1, 2, 3}, {255, 0, 255}},
                     .alphas = {255, 0, 255, 255}};
    // Two entries of one colour (1 and 3) stay apart.
    recipe.samples = depth == 8 ? Bytes{3, 1, 0, 2, 2, 3} : Bytes{0b11010000, 0b10101100};
    // At depth 2 the row bytes 0b11010000 and 0b10101100 unpack to 3, 1, 0 and 2, 2, 3. The low
    // bits of each byte are padding past the third pixel.
    std::string error;
    const auto in = image_files::ReadPictureBytes(WritePng(recipe), error);
    ASSERT_TRUE(in) << error;
    EXPECT_EQ(in->picture.format, PixelFormat::Index8);
    // Both depths give one byte per index, in row order.
    EXPECT_EQ(Pixels(*in), (Bytes{3, 1, 0, 2, 2, 3}));
    ASSERT_TRUE(in->palette);
    EXPECT_EQ((*in->palette)[2], (TrueColour{1, 2, 3}));
    EXPECT_EQ((*in->palette)[3], (TrueColour{255, 0, 255}));
    // Entry 4 is past the file's four entries, so it reads as black.
    EXPECT_EQ((*in->palette)[4], (TrueColour{0, 0, 0}));
    // Only entry 1 has alpha 0; entries at 255 and entries past the tRNS are not clear.
    for (int entry = 0; entry < 256; ++entry) EXPECT_EQ(in->clearEntries[std::size_t(entry)], entry == 1) << entry;
  }
}

// An 18-byte uncompressed true-colour TGA header: image type 2 at byte 2, width and height
// little-endian at 12 to 15, bits per pixel at 16, descriptor at 17.
Bytes TgaHeader(int width, int height, int depth, std::uint8_t descriptor) {
  Bytes header(18, 0);
  header[2] = 2;
  header[12] = std::uint8_t(width), header[13] = std::uint8_t(width >> 8);
  header[14] = std::uint8_t(height), header[15] = std::uint8_t(height >> 8);
  header[16] = std::uint8_t(depth);
  header[17] = descriptor;
  return header;
}

TEST(PictureFile, TgaAndWebpGiveTheirPixels) {
  // Descriptor bit 5 clear, so rows are stored bottom up; the low four bits give 8 alpha bits.
  // Cases below use 0x20 for top-down rows.
  Bytes tga = TgaHeader(2, 2, 32, 0x08);  // bottom row first, 8 alpha bits
  // Pixels are stored blue, green, red, alpha. The first stored row is the bottom one, so 3, 2, 1
  // reads back as 1, 2, 3 in the second row.
  tga.insert(tga.end(), {3, 2, 1, 255, 6, 5, 4, 0, 9, 8, 7, 255, 12, 11, 10, 128});
  std::string error;
  auto in = image_files::ReadPictureBytes(tga, error);
  ASSERT_TRUE(in) << error;
  EXPECT_EQ(Pixels(*in), (Bytes{7, 8, 9, 255, 10, 11, 12, 128, 1, 2, 3, 255, 4, 5, 6, 0}));

  // The second pixel is clear, and its colour 40, 50, 60 must still survive the lossless coding.
  Picture picture{PixelFormat::Rgba32, 2, 1, {}};
  picture.bytes = {10, 20, 30, 255, 40, 50, 60, 0};
  const std::vector<std::uint8_t> webp = image_files::EncodeLosslessWebp(picture);
  in = image_files::ReadPictureBytes(webp, error);
  ASSERT_TRUE(in) << error;
  EXPECT_EQ(in->picture.width, 2);
  EXPECT_EQ(Pixels(*in), (Bytes{10, 20, 30, 255, 40, 50, 60, 0}));
}

// The bitwise CRC-32 that PNG chunks carry. 0 - (crc & 1) is all ones when the low bit is set, so
// the polynomial is applied only then.
std::uint32_t Crc(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// A 1 x 1 PNG whose header claims another size.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
  // One RGB pixel, so all else in the file is valid and only the claimed size is wrong.
  Bytes png = WritePng({.width = 1, .height = 1, .samples = {1, 2, 3}});
  for (int i = 0; i < 4; ++i) {
    // After the 8-byte signature come the chunk length (8 to 11), the type "IHDR" (12 to 15), then
    // the big-endian width at 16 and height at 20.
    png[16 + std::size_t(i)] = std::uint8_t(width >> (24 - 8 * i));
    png[20 + std::size_t(i)] = std::uint8_t(height >> (24 - 8 * i));
  }
  // The new CRC goes at 29, right after IHDR's 13 data bytes, so the reader meets the false size
  // and not a bad checksum.
  const std::uint32_t crc = Crc(&png[12], 17);  // "IHDR" and its 13 bytes
  for (int i = 0; i < 4; ++i) png[29 + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
  return png;
}

TEST(PictureFile, OversizedAndDamagedPicturesAreRefusedWithALine) {
  const Bytes png = WritePng({.width = 2, .height = 1, .samples = {1, 2, 3, 4, 5, 6}});
  Bytes cut = png;
  // Dropping 20 bytes takes off the 12-byte IEND and the last 8 bytes of the IDAT.
  cut.resize(png.size() - 20);
  // 2^27 is 134,217,728 pixels; 20000 x 20000 is 400,000,000 and 65535 x 65535 is far more.
  const struct {
    const char* name;
    Bytes bytes;
    const char* error;  // the start of the line
  } cases[] = {
      {"bytes of no kind", Bytes(40, 0xA5),
       "not a PNG, WebP or TGA picture that can be read (not a TGA file of a kind"},
      {"tga beyond 2^27", TgaHeader(65535, 65535, 24, 0x20), "larger than the largest frame (2^27 pixels)"},
      {"png beyond 2^27", PngClaiming(20000, 20000), "larger than the largest frame (2^27 pixels)"},
      {"png 0 wide", PngClaiming(0, 5), "not a PNG picture that can be read: "},
      {"png cut short", cut, "not a PNG picture that can be read: "},
      {"webp damaged", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'E', 'B', 'P', 0, 0}, "not a WebP picture"},
      {"nothing", Bytes{}, "not a PNG, WebP or TGA picture that can be read"},
      {"tga cut short", TgaHeader(4, 4, 24, 0x20), "not a PNG, WebP or TGA picture that can be read"},
  };
  // rfind from position 0 returns 0 only when the error starts with the expected text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(image_files::ReadPictureBytes(c.bytes, error));
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  // A TGA of no pixels is an empty frame's, which the formats hold.
  for (const auto& [width, height] : {std::pair{0, 0}, {0, 5}, {5, 0}}) {
    std::string error;
    const auto in = image_files::ReadPictureBytes(TgaHeader(width, height, 24, 0x20), error);
    ASSERT_TRUE(in) << error;
    EXPECT_EQ(in->picture.width, width);
    EXPECT_EQ(in->picture.height, height);
  }
  // Every prefix of a whole PNG is refused, none read past its end.
  for (std::size_t size = 0; size < png.size(); ++size) {
    std::string error;
    EXPECT_FALSE(image_files::ReadPictureBytes(Bytes(png.begin(), png.begin() + std::ptrdiff_t(size)), error)) << size;
  }
}

}  // namespace
}  // namespace noxa::test
