/*
 * Smoke tests for the decoders. The first decodes a ten-byte coded 5x1 frame held in memory into
 * 24-bit output and checks both the bytes written and where the stream stops. The second builds
 * TGP and TAF files with the test fixtures and checks that ReadFrameSet gives back their frame
 * tables.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/fixtures.h"
#include "viewer/decoders.h"

namespace noxa {
namespace {

TEST(DecodersSmoke, CodedFiveByOneAt24Bits) {
  auto file = FileStream::FromBytes({3, 0, 0x00, 0xF8, 0xFE, 0xFF, 0xE0, 0x07, 0x1F, 0x00});
  std::vector<std::uint8_t> out(15);
  DecodeFrame16(*file, 5, 1, 24, 1, out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{7, 0, 0xFF, 7, 0, 0xFF, 7, 0, 0xFF, 7, 0xFC, 7, 0xFF, 3, 7}));
  // The decoder consumes all ten input bytes, so the stream is left at its end.
  EXPECT_EQ(file->Tell(), 10);
}

TEST(DecodersSmoke, FixturesReadBack) {
  const test::FrameSpec a = test::RawFrame(2, 1), b = test::RawFrame(3, 2);
  auto tgp = FileStream::FromBytes(test::MakeTgp({a, b}));
  FrameSet set = ReadFrameSet(*tgp);
  ASSERT_EQ(set.frames.size(), 2u);
  EXPECT_EQ(set.frames[1].width, 3);
  EXPECT_EQ(set.frames[1].dataOffset, 8 + 16 + 4 + 16);
  auto taf = FileStream::FromBytes(test::MakeTaf(16, {a, b}, nullptr, 5));
  set = ReadFrameSet(*taf);
  ASSERT_EQ(set.frames.size(), 2u);
  EXPECT_EQ(set.frames[1].height, 2);
  EXPECT_EQ(set.frames[0].dataOffset, 787 + 2 * 19);
}

}  // namespace
}  // namespace noxa
