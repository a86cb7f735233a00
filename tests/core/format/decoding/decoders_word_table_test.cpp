// Raw 16-bit frames at 24 bits go through a lookup table of every word: it
// must agree with the conversion everything else uses, for every word and
// wherever the file stream's buffer splits the stream.

#include <gtest/gtest.h>

#include "core/format/decoding/decode_harness.h"
#include "format/pixels/pixel_format.h"
#include "support/fixtures.h"
#include "support/processor_path_runs.h"

namespace noxa {
namespace {

// A 256 x 256 raw frame holding every word once, after `lead` bytes.
test::Bytes EveryWord(std::size_t lead) {
  test::Bytes bytes(lead, 0xEE);
  for (int w = 0; w < 65536; ++w) test::PutLe16(bytes, w);
  return bytes;
}

void ExpectEveryWord(FileStream& file, std::int64_t start) {
  test::OnEachProcessorPath([&](PathChoice paths) {
    std::vector<std::uint8_t> out(256 * 256 * 3);  // exactly the frame, so a stray byte past it shows under ASan
    test::DecodeAt(file, start, kVideo16, false, 24, 256, 256, out, {}, paths);
    for (int w = 0; w < 65536; ++w) {
      const Bgr want = WordToBgr(std::uint16_t(w));
      const Bgr have{out[3 * w], out[3 * w + 1], out[3 * w + 2]};
      ASSERT_EQ(have, want) << "word " << w;
    }
  });
}

TEST(DecodeRaw24, EveryWordFromMemory) {
  auto file = FileStream::FromBytes(EveryWord(16));
  ExpectEveryWord(*file, 16);
}

// Through a file, with an odd start so a buffer refill falls inside a word.
TEST(DecodeRaw24, EveryWordFromAFileAtAnOddOffset) {
  test::TempFolder folder;
  auto file = FileStream::Open(folder.Write("words.bin", EveryWord(17)));
  ASSERT_TRUE(file);
  ExpectEveryWord(*file, 17);
}

TEST(DecodeRaw24, SinglePixelRunsFillTheBufferExactly) {
  for (int width : {1, 2, 3}) {
    auto file = FileStream::FromBytes(test::Words({0x1234, 0xFFFF, 0x0000}));
    std::vector<std::uint8_t> out(std::size_t(width) * 3);
    test::DecodeAt(*file, 0, kVideo16, false, 24, width, 1, out);
    const std::vector<std::uint8_t> want = {0xA7, 0x46, 0x17, 0xFF, 0xFF, 0xFF, 0x07, 0x00, 0x07};
    EXPECT_EQ(out, std::vector<std::uint8_t>(want.begin(), want.begin() + width * 3)) << "width " << width;
  }
}

}  // namespace
}  // namespace noxa
