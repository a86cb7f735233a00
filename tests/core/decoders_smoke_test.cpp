#include <gtest/gtest.h>

#include <vector>

#include "viewer/decoders.h"

namespace noxa {
namespace {

TEST(DecodersSmoke, CodedFiveByOneAt24Bits) {
  auto file = FileStream::FromBytes({3, 0, 0x00, 0xF8, 0xFE, 0xFF, 0xE0, 0x07, 0x1F, 0x00});
  std::vector<std::uint8_t> out(15);
  DecodeFrame16(*file, 5, 1, 24, 1, out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{7, 0, 0xFF, 7, 0, 0xFF, 7, 0, 0xFF, 7, 0xFC, 7, 0xFF, 3, 7}));
  EXPECT_EQ(file->Tell(), 10);
}

}  // namespace
}  // namespace noxa
