/*
 * Checks MakeTgaHeader's 18 bytes: a 320 x 240 frame against a full header, and sizes past 16
 * bits, which are cut and stored low byte first.
 */
#include <gtest/gtest.h>

#include "format/tga/tga_header.h"

namespace noxa {
namespace {

TEST(TgaHeader, Frame320x240) {
  const TgaHeader want = {0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x18, 0x00,
                          0x00, 0x00, 0x00, 0x40, 0x01, 0xF0, 0x00, 0x18, 0x20};
  EXPECT_EQ(MakeTgaHeader(320, 240), want);
}

TEST(TgaHeader, KeepsTheLow16BitsOfEachSize) {
  // 0x12345 keeps 0x2345, stored as 0x45 0x23; 0x1FFFE keeps 0xFFFE.
  const TgaHeader header = MakeTgaHeader(0x12345, 0x1FFFE);
  EXPECT_EQ(header[12], 0x45);
  EXPECT_EQ(header[13], 0x23);
  EXPECT_EQ(header[14], 0xFE);
  EXPECT_EQ(header[15], 0xFF);
  EXPECT_EQ(header[16], 24);
  EXPECT_EQ(header[17], 0x20);
}

}  // namespace
}  // namespace noxa
