// Thumbnails: where a frame lands in the box, how it is enlarged or reduced,
// which frame is taken, and every way a file is refused.

#include <gtest/gtest.h>

#include "format/containers/frame_set.h"
#include "format/decoding/decoders.h"
#include "format/pixels/pixel_format.h"
#include "format/previews/thumbnail.h"
#include "format/reading/frame_set_reader.h"
#include "support/fixtures.h"

namespace noxa::test {
namespace {

std::unique_ptr<FileStream> Stream(const Bytes& bytes) { return FileStream::FromBytes(bytes); }

TEST(ThumbnailFit, EnlargesSmallFramesByWholeFactorsAndReducesLargeOnes) {
  struct Case {
    std::int32_t width, height;
    int box;
    ThumbnailFit want;
  } cases[] = {
      {16, 8, 128, {128, 64, 8}},     // whole factor 8
      {40, 30, 128, {120, 90, 3}},    // 3 fits, 4 would not
      {64, 64, 128, {128, 128, 2}},   // exactly half the box
      {65, 65, 128, {65, 65, 1}},     // more than half: kept as it is
      {128, 20, 128, {128, 20, 1}},   // fits exactly
      {300, 150, 128, {128, 64, 1}},  // reduced, aspect kept
      {150, 301, 128, {64, 128, 1}},  // 63.78 rounds to 64
      {1000, 1, 128, {128, 1, 1}},    // the shorter side stays at least 1
      {1, 1, 1, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    const ThumbnailFit have = FitInBox(c.width, c.height, c.box);
    EXPECT_EQ(have.width, c.want.width) << c.width << "x" << c.height << " in " << c.box;
    EXPECT_EQ(have.height, c.want.height) << c.width << "x" << c.height << " in " << c.box;
    EXPECT_EQ(have.enlargement, c.want.enlargement) << c.width << "x" << c.height << " in " << c.box;
  }
}

// Every frame of a set at the one scale of its longest side: a smaller frame
// comes out smaller, by the same whole factor or the same reduction.
TEST(ThumbnailFit, FramesOfOneSetShareTheScaleOfItsLongestSide) {
  struct Case {
    std::int32_t width, height, longest;
    int box;
    ThumbnailFit want;
  } cases[] = {
      {3, 3, 4, 64, {48, 48, 16}},       // the set's 4 goes 16 times; alone 3 x 3 would go 21 times
      {96, 96, 96, 64, {64, 64, 1}},     // the longest frame fills the box
      {32, 32, 96, 64, {21, 21, 1}},     // a third of it (21.33)
      {4, 2, 200, 64, {1, 1, 1}},        // 1.28 and 0.64: at least 1
      {300, 150, 200, 64, {64, 32, 1}},  // a frame longer than `longest` given: its own side counts
      {16, 8, 0, 128, {128, 64, 8}},     // no longest: as FitInBox
      {300, 150, 0, 128, {128, 64, 1}},
  };
  for (const Case& c : cases) {
    const ThumbnailFit have = FitInBoxAmong(c.width, c.height, c.longest, c.box);
    EXPECT_EQ(have.width, c.want.width) << c.width << "x" << c.height << " of " << c.longest;
    EXPECT_EQ(have.height, c.want.height) << c.width << "x" << c.height << " of " << c.longest;
    EXPECT_EQ(have.enlargement, c.want.enlargement) << c.width << "x" << c.height << " of " << c.longest;
  }
}

TEST(ThumbnailScaling, EnlargementMakesEachPixelASquareBlock) {
  const Picture frame{PixelFormat::Bgr24, 2, 1, {1, 2, 3, 4, 5, 6}};
  const Picture have = ScaleToFit(frame, 6);  // factor 3
  EXPECT_EQ(have.format, PixelFormat::Bgr24);
  ASSERT_EQ(have.width, 6);
  ASSERT_EQ(have.height, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) {
      const std::uint8_t* pixel = &have.bytes[std::size_t(y * 6 + x) * 3];
      const std::uint8_t want = x < 3 ? 1 : 4;
      EXPECT_EQ(pixel[0], want) << x << "," << y;
      EXPECT_EQ(pixel[2], want + 2) << x << "," << y;
    }
  }
}

TEST(ThumbnailScaling, ReductionAveragesTheCoveredPixels) {
  // 4 x 2 into a box of 2: each thumbnail pixel covers a 2 x 2 block.
  Picture frame{PixelFormat::Bgr24, 4, 2, {}};
  const int blue[8] = {0, 100, 10, 10, 200, 100, 30, 10};
  for (int b : blue) frame.bytes.insert(frame.bytes.end(), {std::uint8_t(b), 0, 255});
  const Picture have = ScaleToFit(frame, 2);
  ASSERT_EQ(have.width, 2);
  ASSERT_EQ(have.height, 1);
  EXPECT_EQ(have.bytes[0], 100);  // (0 + 100 + 200 + 100) / 4
  EXPECT_EQ(have.bytes[3], 15);   // (10 + 10 + 30 + 10) / 4
  EXPECT_EQ(have.bytes[2], 255);
}

TEST(Thumbnail, TakesTheFirstFrameWithPixelsAndMatchesItsDecodedPixels) {
  const FrameRecipe empty{0, 0, 5, {}};
  const FrameRecipe picture = RawFrame(3, 2);
  const Bytes file = MakeTgp({empty, {0, -4, 2, {}}, picture});
  auto stream = Stream(file);
  const ThumbnailResult result = MakeThumbnail(*stream, 6);
  ASSERT_TRUE(result.Made()) << result.error;
  ASSERT_EQ(result.picture.width, 6);
  ASSERT_EQ(result.picture.height, 4);

  auto again = Stream(file);
  const FrameSet set = ReadFrameSet(*again);
  const FrameEntry row = set.frameTable[2];
  Bytes words(3 * 2 * 2);
  DecodeFrame(*again, set, StreamOf(row), {PixelFormat::Rgb565, 3, 2, words});
  // A thumbnail is a PNG, so in true colour.
  ASSERT_EQ(result.picture.format, PixelFormat::Rgb24);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      const std::size_t at = std::size_t((y / 2) * 3 + x / 2) * 2;
      const TrueColour want = WordToTrueColour(std::uint16_t(words[at] | words[at + 1] << 8));
      const std::uint8_t* have = &result.picture.bytes[std::size_t(y * 6 + x) * 3];
      EXPECT_EQ((TrueColour{have[0], have[1], have[2]}), want) << x << "," << y;
    }
  }
}

TEST(Thumbnail, PalettedFrameOfATafIsShown) {
  Palette palette{};
  palette[3 * 7 + 1] = 63;  // index 7: full green
  const Bytes file = MakeTaf(19, {{0, 4, 1, {4, 7}}}, &palette);
  auto stream = Stream(file);
  const ThumbnailResult result = MakeThumbnail(*stream, 4);
  ASSERT_TRUE(result.Made()) << result.error;
  EXPECT_EQ(result.picture.width, 4);
  EXPECT_EQ(result.picture.bytes[0], 0);
  EXPECT_EQ(result.picture.bytes[1], 255);
}

TEST(Thumbnail, RefusesWithAReason) {
  Bytes cut = MakeTbf(RawFrame(4, 4));
  cut.resize(cut.size() - 3);
  Bytes farStream = MakeTaf(16, {RawFrame(2, 2)});
  PokeLe32(farStream, kTafDirectoryOffset + 10, 1 << 20);  // the record's pixel-stream offset
  struct Case {
    const char* name;
    Bytes bytes;
    int box;
    const char* reason;
  } cases[] = {
      {"unknown signature", {'T', 'G', 'P', 0, 1, 2, 3, 4}, 64, "not a TBF, TGP or TAF"},
      {"no frames", MakeTgp({}), 64, "no picture"},
      {"only empty frames", MakeTgp({{0, 0, 0, {}}, {0, 3, 0, {}}}), 64, "no picture"},
      {"negative count", MakeTaf(16, {RawFrame(2, 2)}, nullptr, 0, -1), 64, "no picture"},
      {"stream cut short", cut, 64, "cut short"},
      {"pixel stream past the end", farStream, 64, "outside the file"},
      {"VIDEO without decoder", MakeTaf(7, {RawFrame(2, 2)}), 64, "no decoder"},
      {"frame too large to decode", MakeTbf({0, 4097, 4096, {}}), 64, "more than the 16777216 pixels"},
      {"box of 0", MakeTbf(RawFrame(2, 2)), 0, "not between 1 and 2048"},
      {"box too large", MakeTbf(RawFrame(2, 2)), 2049, "not between 1 and 2048"},
  };
  for (const Case& c : cases) {
    auto stream = Stream(c.bytes);
    const ThumbnailResult result = MakeThumbnail(*stream, c.box);
    EXPECT_FALSE(result.Made()) << c.name;
    EXPECT_TRUE(result.picture.bytes.empty()) << c.name;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.name << ": have \"" << result.error << "\"";
  }
}

TEST(Thumbnail, LargestFrameAllowedIsReducedIntoTheBox) {
  // A coded 4096 x 4096 frame: one run per row keeps the file small.
  Bytes stream;
  for (int row = 0; row < 4096; ++row) {
    PutLe16(stream, 4096);
    PutLe16(stream, row < 2048 ? 0xF800 : 0x001F);
  }
  auto file = Stream(MakeTbf({1, 4096, 4096, stream}));
  const ThumbnailResult result = MakeThumbnail(*file, 256);
  ASSERT_TRUE(result.Made()) << result.error;
  EXPECT_EQ(result.picture.width, 256);
  EXPECT_EQ(result.picture.height, 256);
  EXPECT_GT(result.picture.bytes[0], 250);                    // red at the top
  EXPECT_GT(result.picture.bytes[(255 * 256) * 3 + 2], 250);  // blue at the bottom
}

}  // namespace
}  // namespace noxa::test
