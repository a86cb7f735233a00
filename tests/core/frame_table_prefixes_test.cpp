// A file cut anywhere still opens and decodes: every prefix of a valid file
// of each container is read and every frame it offers is decoded at every
// depth, into a buffer with guard bytes after it. Under the sanitizers this
// also proves that no read or write leaves its buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/sprite_streams.h"
#include "viewer/decoders.h"
#include "viewer/pixel_buffer.h"

namespace noxa {
namespace {

using test::Bytes;
using test::FrameSpec;
using test::Words;

struct ValidFile {
  const char* name;
  Bytes bytes;
};

std::vector<ValidFile> ValidFiles() {
  const FrameSpec raw = test::RawFrame(3, 2);
  const FrameSpec coded = {1, 4, 3, Words({5, 0x1234, 0xFFFB, 1, 2, 3, 4, 5, 0x8000, 0, 9, 2, 0xF800})};
  const FrameSpec sprite = {1, 16, 8, test::SpriteStream16(16 * 8, 3)};
  const FrameSpec pairs = {0, 5, 4, {7, 1, 1, 2, 0, 3, 12, 4}};
  const Palette palette = test::SpritePalette(5);
  return {
      {"raw TBF", test::MakeTbf(raw)},
      {"coded TBF", test::MakeTbf(coded)},
      {"TGP", test::MakeTgp({raw, coded, sprite})},
      {"TAF of VIDEO 16", test::MakeTaf(16, {coded, raw, sprite}, nullptr, 3)},
      {"TAF of VIDEO 19", test::MakeTaf(19, {pairs, pairs}, &palette)},
  };
}

// Decodes every frame the bytes offer; returns the decoded frames, each
// checked for writes past its end.
std::vector<Bytes> DecodeAll(const Bytes& bytes, int depth) {
  auto file = FileStream::FromBytes(bytes);
  const FrameSet set = ReadFrameSet(*file);
  std::vector<Bytes> frames;
  for (int i = 0; i < FrameCountOf(set); ++i) {
    const FrameEntry frame = FrameOf(set, i);
    const std::int64_t size = FrameBytes(frame.width, frame.height, BytesPerPixel(depth));
    if (size < 0 || size > kMaxPixelBufferBytes) continue;
    Bytes out(std::size_t(size) + 16, 0xCD);
    DecodeFrameOf(*file, set, frame, depth, out);
    EXPECT_TRUE(std::all_of(out.end() - 16, out.end(), [](std::uint8_t b) { return b == 0xCD; }));
    out.resize(std::size_t(size));
    frames.push_back(out);
  }
  return frames;
}

TEST(Prefixes, EveryPrefixOfAValidFileOpensAndDecodes) {
  for (const ValidFile& file : ValidFiles()) {
    for (int depth : {16, 24, 32}) {
      const std::vector<Bytes> whole = DecodeAll(file.bytes, depth);
      ASSERT_FALSE(whole.empty()) << file.name;
      for (std::size_t length = 0; length < file.bytes.size(); ++length) {
        SCOPED_TRACE(std::string(file.name) + " cut to " + std::to_string(length) + " bytes at " +
                     std::to_string(depth));
        DecodeAll(Bytes(file.bytes.begin(), file.bytes.begin() + std::ptrdiff_t(length)), depth);
      }
    }
  }
}

// A TBF cut inside its pixels keeps the pixels that arrived; the rest is black.
TEST(Prefixes, ACutTbfKeepsThePixelsThatArrived) {
  const Bytes whole = test::MakeTbf(test::RawFrame(2, 2, 0x0101));
  const std::vector<Bytes> frames = DecodeAll(Bytes(whole.begin(), whole.end() - 3), 16);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], (Bytes{0x01, 0x01, 0x02, 0x01, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace noxa
