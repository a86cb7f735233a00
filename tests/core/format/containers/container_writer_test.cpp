/*
 * Round-trips frame sets through WriteTgp, WriteTaf and WriteTbf, reading the bytes back with
 * ReadFrameSet to check widths, pak flags, pixels, video and palette, and checks that a field or
 * count a reader would take as negative is refused. Pixels are compared by decoding at 16 bits
 * both the frame read from the written container and the frame's own encoded stream on its own, so
 * the check holds however the container lays the frames out.
 */
#include "format/containers/container_writer.h"
#include "format/reading/frame_set_reader.h"

#include <gtest/gtest.h>

#include "format/coding/run_length_encoder.h"
#include "format/decoding/decoders.h"

namespace noxa {
namespace {

// Pixels come in runs of three equal words (i = 0..2 give 0, i = 3..5 give 0x0821), so the
// run-length coder has repeats to code; pakFlag is 1 for a coded stream and 0 for a raw one.
EncodedFrame Frame(std::int16_t width, std::int16_t height, bool coded) {
  std::vector<std::uint16_t> pixels(std::size_t(width) * std::size_t(height));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint16_t(i / 3 * 0x0821);
  return {std::int16_t(coded ? 1 : 0), width, height, coded ? EncodeRunLength16(pixels) : EncodeRaw16(pixels)};
}

// The output holds two bytes per pixel for Rgb565; the set's video is set to kVideo16 so the frame
// is decoded as 16-bit pixels and not through a palette.
std::vector<std::uint8_t> DecodeAt16(FileStream& file, const FrameEntry& row) {
  std::vector<std::uint8_t> out(std::size_t(row.width) * std::size_t(row.height) * 2);
  FrameSet set;
  set.video = kVideo16;
  DecodeFrame(file, set, StreamOf(row), {PixelFormat::Rgb565, row.width, row.height, out});
  return out;
}

TEST(ContainerWriter, FrameSetsReadBackAsWritten) {
  // The 0 x 0 coded frame checks that an empty frame is written and read back as a row of its own.
  const std::vector<EncodedFrame> frames = {Frame(3, 2, false), Frame(5, 4, true), Frame(0, 0, true)};
  for (const bool tgp : {true, false}) {
    SCOPED_TRACE(tgp ? "TGP" : "TAF");
    const auto bytes = tgp ? WriteTgp(frames) : WriteTaf(16, frames, Palette{});
    ASSERT_TRUE(bytes);
    auto file = FileStream::FromBytes(*bytes);
    const FrameSet set = ReadFrameSet(*file);
    EXPECT_EQ(set.container, tgp ? ImageFormat::Tgp : ImageFormat::Taf);
    ASSERT_EQ(set.frameTable.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(set.frameTable[i].width, frames[i].width);
      EXPECT_EQ(set.frameTable[i].pakFlag, frames[i].pakFlag);
      // The expected pixels come from the frame's own stream, given a row with record and data
      // offsets 0, so the stream starts at its first byte.
      const auto expected = DecodeAt16(*FileStream::FromBytes(frames[i].stream),
                                       {frames[i].pakFlag, frames[i].width, frames[i].height, 0, 0});
      EXPECT_EQ(DecodeAt16(*file, set.frameTable[i]), expected);
    }
  }
}

TEST(ContainerWriter, TafKeepsVideoAndPalette) {
  Palette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = std::uint8_t(i % 64);
  // Video 19 is not 16, so the palette is written and read back as well.
  const auto bytes = WriteTaf(19, std::vector<EncodedFrame>{{0, 2, 1, {2, 5}}}, palette);
  ASSERT_TRUE(bytes);
  auto file = FileStream::FromBytes(*bytes);
  const FrameSet set = ReadFrameSet(*file);
  EXPECT_EQ(set.video, 19);
  EXPECT_EQ(set.palette, palette);
}

TEST(ContainerWriter, RefusesFieldsTheReadersWouldSignExtend) {
  // A width of -1 is refused, while 32767, the largest a signed 16-bit field holds, is written.
  EXPECT_FALSE(WriteTbf({0, -1, 1, {}}));
  EXPECT_TRUE(WriteTbf({0, 32767, 0, {}}));
  // 32768 frames and a video of 40000 are each one past what a signed 16-bit field holds.
  const std::vector<EncodedFrame> tooMany(32768);
  EXPECT_FALSE(WriteTgp(tooMany));
  EXPECT_FALSE(WriteTaf(16, tooMany, Palette{}));
  EXPECT_FALSE(WriteTaf(40000, {}, Palette{}));
}

}  // namespace
}  // namespace noxa
