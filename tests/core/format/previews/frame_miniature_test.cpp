// Miniatures of a set's frames: fitted by nearest neighbour, every pixel a
// colour the frame holds, and nothing made for frames that cannot be shown.

#include <gtest/gtest.h>

#include "format/decoding/pixel_convert.h"
#include "format/previews/frame_miniature.h"
#include "format/reading/frame_set_reader.h"
#include "support/fixtures.h"

namespace noxa::test {
namespace {

Bgr PixelAt(const Picture& picture, int x, int y) {
  const std::uint8_t* p = &picture.bytes[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3];
  return {p[0], p[1], p[2]};
}

// Word `first + i` at pixel i, as RawFrame writes it.
Bgr RawPixel(int width, int x, int y, int first = 0x1000) { return WordToBgr(std::uint16_t(first + y * width + x)); }

struct MiniatureCase {
  int width, height, box;
  int wantWidth, wantHeight;
};

// Each target pixel is the frame pixel under its top-left corner: whole
// blocks when enlarged, a sample of the frame when reduced.
TEST(FrameMiniature, EveryPixelIsTheFramePixelNearestItsPlace) {
  // clang-format off
  const MiniatureCase cases[] = {
      {4, 2, 64, 64, 32},    // enlarged 16 times
      {10, 40, 64, 10, 40},  // fits: kept as it is
      {200, 100, 64, 64, 32},  // reduced
      {3, 300, 64, 1, 64},   // reduced, the short side at least 1
  };
  // clang-format on
  for (const MiniatureCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.box);
    const Bytes tgp = MakeTgp({RawFrame(1, 1, 0x0001), RawFrame(c.width, c.height)});
    auto file = FileStream::FromBytes(tgp);
    const FrameSet set = ReadFrameSet(*file);
    const Picture small = DecodeMiniature(*file, set, 1, c.box);
    ASSERT_EQ(small.width, c.wantWidth);
    ASSERT_EQ(small.height, c.wantHeight);
    ASSERT_EQ(small.bytes.size(), std::size_t(c.wantWidth) * std::size_t(c.wantHeight) * 3);
    for (int y = 0; y < small.height; ++y) {
      for (int x = 0; x < small.width; ++x) {
        const int sx = int(std::int64_t(x) * c.width / c.wantWidth);
        const int sy = int(std::int64_t(y) * c.height / c.wantHeight);
        ASSERT_EQ(PixelAt(small, x, y), RawPixel(c.width, sx, sy)) << x << "," << y;
      }
    }
  }
}

TEST(FrameMiniature, NothingForAFrameThatCannotBeShown) {
  const FrameRecipe huge{0, 4096, 2048, {}};  // past the miniature bound, and no stream
  const Bytes tgp = MakeTgp({RawFrame(2, 2), RawFrame(0, 5), FrameRecipe{0, -3, 4, {}}, huge});
  auto file = FileStream::FromBytes(tgp);
  const FrameSet set = ReadFrameSet(*file);
  for (int index : {1, 2, 3, -1, 4}) {
    EXPECT_TRUE(DecodeMiniature(*file, set, index, 64).bytes.empty()) << index;
  }
  EXPECT_TRUE(DecodeMiniature(*file, set, 0, 0).bytes.empty()) << "no box";
  EXPECT_EQ(DecodeMiniature(*file, set, 0, 64).width, 64);
}

// A stream cut short leaves black where the decoders wrote nothing.
TEST(FrameMiniature, APixelStreamCutShortIsBlackWhereItEnds) {
  FrameRecipe cut = RawFrame(4, 4);
  cut.stream.resize(2 * 8);  // two rows of words
  const Bytes tgp = MakeTgp({cut});
  auto file = FileStream::FromBytes(tgp);
  const FrameSet set = ReadFrameSet(*file);
  const Picture small = DecodeMiniature(*file, set, 0, 8);
  ASSERT_EQ(small.width, 8);
  EXPECT_EQ(PixelAt(small, 2, 2), RawPixel(4, 1, 1));
  EXPECT_EQ(PixelAt(small, 7, 7), (Bgr{0, 0, 0}));
}

}  // namespace
}  // namespace noxa::test
