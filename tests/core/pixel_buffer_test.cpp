#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "viewer/pixel_buffer.h"

namespace noxa {
namespace {

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

TEST(PixelBuffer, BytesPerPixelIsTwiceTheBitsOverSixteen) {
  EXPECT_EQ(BytesPerPixel(16), 2);
  EXPECT_EQ(BytesPerPixel(24), 3);
  EXPECT_EQ(BytesPerPixel(32), 4);
}

TEST(PixelBuffer, FrameBytesRefusesNegativeAndOverflowingSizes) {
  struct Case {
    std::int32_t width, height;
    int bytesPerPixel;
    std::int64_t want;
  } cases[] = {
      {640, 480, 3, 921600},
      {0, 480, 4, 0},
      {640, 0, 4, 0},
      {-1, 10, 2, -1},
      {10, -1, 2, -1},
      {-2, -3, 2, -1},                    // two negatives make a positive product: still refused
      {32767, 32767, 2, 2147352578},      // the largest 16-bit frame still fits at 16 bits
      {32767, 32767, 3, -1},              // but not at 24: past a signed 32-bit size
      {65536, 32768, 1, -1},              // 2^31 pixels
      {65535, 32767, 1, 2147385345},      // just below the limit
      {46341, 46341, 1, -1},              // the pixel count alone overflows
      {kInt32Max, kInt32Max, 4, -1},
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
}

}  // namespace
}  // namespace noxa
