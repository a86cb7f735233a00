#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "format/pixels/pixel_buffer.h"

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
  // clang-format off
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
  // clang-format on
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

// One limit for every frame: 2^27 pixels, whatever the shape.
TEST(PixelBuffer, FrameSizeAllowedUpTo2To27Pixels) {
  // clang-format off
  struct Case {
    std::int64_t width, height;
    bool want;
  } cases[] = {
      {16384, 8192, true},   // exactly 2^27
      {16385, 8192, false},  // one column more
      {11585, 11585, true},  {11586, 11586, false}, {0, 0, true},      {0, kInt64Max, true},
      {1, std::int64_t(1) << 27, true},           {1, (std::int64_t(1) << 27) + 1, false},
      {-1, 0, false},        {0, -1, false},        {-2, -3, false},   {kInt64Max, kInt64Max, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(FrameSizeAllowed(c.width, c.height), c.want) << c.width << " x " << c.height;
  }
}

TEST(PixelBuffer, AllocationRefusesNegativeAndOversizedRequests) {
  EXPECT_TRUE(AllocatePixelBuffer(0));
  EXPECT_TRUE(AllocatePixelBuffer(kMaxPixelBufferBytes, PixelFill::Unset));
  EXPECT_FALSE(AllocatePixelBuffer(kMaxPixelBufferBytes + 1));
  EXPECT_FALSE(AllocatePixelBuffer(-1));
  EXPECT_FALSE(AllocatePixelBuffer(FrameBytes(-2, -3, 4)));
  EXPECT_FALSE(AllocatePixelBuffer(FrameBytes(32767, 32767, 4)));
  EXPECT_FALSE(AllocateFrameBuffer(32767, 32767, 2));
  EXPECT_FALSE(AllocateFrameBuffer(16385, 8192, 1));
  EXPECT_FALSE(AllocateFrameBuffer(-2, -3, 4));
}

}  // namespace
}  // namespace noxa
