#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "viewer/pixel_buffer.h"

namespace noxa {
namespace {

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

TEST(PixelBuffer, BytesPerPixelIsTwiceTheBitsOverSixteen) {
  EXPECT_EQ(BytesPerPixel(16), 2);
  EXPECT_EQ(BytesPerPixel(24), 3);
  EXPECT_EQ(BytesPerPixel(32), 4);
}

// The size is exact, for the message that reports it; whatever cannot be a
// buffer is negative or far past the largest buffer.
TEST(PixelBuffer, FrameBytesIsExactAndNegativeForANegativeSide) {
  constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t width, height;
    int bytesPerPixel;
    std::int64_t want;
  } cases[] = {
      {640, 480, 3, 921600},
      {0, 480, 4, 0},
      {640, 0, 4, 0},
      {-5, 10, 2, -100},
      {10, -1, 2, -20},
      {-2, -3, 2, -12},                  // two negative sides do not make a positive size
      {32767, 32767, 2, 2147352578},     // the largest 16-bit frame still fits 32 bits at 16 bits
      {32767, 32767, 4, 4294705156},     // but not at 32
      {kInt32Max, kInt32Max, 4, kInt64Max},  // past 64 bits: held at the largest value
      {kInt32Min, kInt32Min, 4, -kInt64Max},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrameBytes(c.width, c.height, c.bytesPerPixel), c.want)
        << c.width << " x " << c.height << " x " << c.bytesPerPixel;
  }
}

TEST(PixelBuffer, AllocationIsZeroFilled) {
  PixelBuffer buffer = AllocatePixelBuffer(4096);
  ASSERT_TRUE(buffer);
  EXPECT_TRUE(std::all_of(buffer.get(), buffer.get() + 4096, [](std::uint8_t b) { return b == 0; }));
}

TEST(PixelBuffer, AllocationRefusesNegativeAndOversizedRequests) {
  EXPECT_TRUE(AllocatePixelBuffer(0));
  EXPECT_TRUE(AllocatePixelBuffer(kMaxPixelBufferBytes));
  EXPECT_FALSE(AllocatePixelBuffer(kMaxPixelBufferBytes + 1));
  EXPECT_FALSE(AllocatePixelBuffer(-1));
  EXPECT_FALSE(AllocatePixelBuffer(FrameBytes(-2, -3, 4)));
  EXPECT_FALSE(AllocatePixelBuffer(FrameBytes(32767, 32767, 4)));
  EXPECT_FALSE(AllocatePixelBuffer(FrameBytes(32767, 32767, 2)));
}

}  // namespace
}  // namespace noxa
