// The decoders against a reference written plainly, pixel by pixel, from the
// rules of the formats: on random streams (fixed seeds) that are well formed,
// cut short, overlong or plain noise, at every depth.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "core/format/decoding/decode_harness.h"
#include "support/sprite_streams.h"

namespace noxa {
namespace {

using test::Bytes;
using test::StreamKind;

// Reads words and bytes from a stream; a read past the end fails and leaves
// the position at the end.
class Source {
 public:
  // Only a reference to the bytes is held, so the caller's Bytes must outlive the Source.
  explicit Source(const Bytes& bytes) : bytes_(bytes) {}
  // At the end nothing is read and the position stays put, so a failed read never counts a byte.
  bool Byte(std::uint8_t& byte) {
    if (at_ >= bytes_.size()) return false;
    byte = bytes_[at_++];
    return true;
  }
  // Little-endian. If the low byte is read but the high byte is missing, that lone byte still
  // counts in Position, which is why a raw stream {0x34, 0x12, 0x56} reports 3 bytes consumed.
  bool Word(std::uint16_t& word) {
    std::uint8_t low, high;
    if (!Byte(low) || !Byte(high)) return false;
    word = std::uint16_t(low | (high << 8));
    return true;
  }
  // The count of bytes taken so far. It is compared with the decoder's bytesRead.
  std::int64_t Position() const { return std::int64_t(at_); }

 private:
  const Bytes& bytes_;
  std::size_t at_ = 0;
};

// The frame being written: pixels beyond its end are dropped.
class Frame {
 public:
  // Bytes per pixel are depth / 8: 2, 3 or 4. The frame starts zeroed, which is what an
  // early-ending stream leaves in the decoders' output.
  Frame(int width, int height, int depth)
      : bytes_(std::size_t(width) * std::size_t(height) * std::size_t(depth / 8), 0), depth_(depth) {}
  // The writer loops stop on this, so once the frame is full no further input is read or counted.
  bool Full() const { return at_ >= bytes_.size(); }
  // At depth 16 the source word is stored little-endian. At depth 24 the bytes are blue, green and
  // red, and depth 32 adds a zero fourth byte. The position moves even past the end, so a run that
  // overshoots is dropped byte by byte.
  void Put(std::uint8_t blue, std::uint8_t green, std::uint8_t red, std::uint16_t word) {
    const std::uint8_t pixel[4] = {blue, green, red, 0};
    const std::uint8_t asWord[2] = {std::uint8_t(word & 0xFF), std::uint8_t(word >> 8)};
    for (int i = 0; i < depth_ / 8; ++i, ++at_) {
      if (at_ < bytes_.size()) bytes_[at_] = depth_ == 16 ? asWord[i] : pixel[i];
    }
  }
  // Widens a 5-6-5 word the way the decoders do. Blue is its low five bits shifted up with 7 below
  // them. Green is bits 3 to 10, so blue's top two bits fill green's low two. Red is the top byte
  // with its low three bits set. For 0x1234 that gives blue 0xA7, green 0x46 and red 0x17.
  void PutWord(std::uint16_t p) {
    Put(std::uint8_t(((p & 0x1F) << 3) | 7), std::uint8_t((p >> 3) & 0xFF), std::uint8_t(((p >> 8) | 7) & 0xFF), p);
  }
  // Six-bit entries are shifted up by 2, and the uint8_t cast drops the bits of any value above
  // 63. The 16-bit word is packed from the widened bytes. Entry 33,21,10 becomes 0x84, 0x54, 0x28,
  // and the word is 0x8000 | 0x2A0 | 0x05 = 0x82A5.
  void PutEntry(const Palette& palette, std::uint8_t index) {
    const std::uint8_t r = std::uint8_t(palette[index * 3] << 2), g = std::uint8_t(palette[index * 3 + 1] << 2),
                       b = std::uint8_t(palette[index * 3 + 2] << 2);
    Put(b, g, r, std::uint16_t(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3)));
  }
  const Bytes& Bytes_() const { return bytes_; }

 private:
  Bytes bytes_;
  std::size_t at_ = 0;
  int depth_;
};

// In a coded stream each signed code word selects the step. A value of 0 or more repeats the next
// word that many times, so 0 reads a word and writes nothing. A negative value other than -32768
// is followed by that many literal words. A repeat run past the frame's end is cut, but a literal
// run past it is read whole.
test::Decoded Reference16(const Bytes& stream, bool coded, int width, int height, int depth) {
  Source in(stream);
  Frame out(width, height, depth);
  std::uint16_t code, word;
  while (!out.Full()) {
    if (!coded) {
      if (!in.Word(word)) break;
      out.PutWord(word);
      continue;
    }
    if (!in.Word(code)) break;
    const int k = std::int16_t(code);
    if (k >= 0) {
      if (!in.Word(word)) break;
      for (int i = 0; i < k; ++i) out.PutWord(word);
    } else if (k != -32768) {
      // A literal run that runs out of words ends the whole decode, counting the words it did
      // read.
      bool ended = false;
      for (int i = 0; i < -k && !ended; ++i) {
        ended = !in.Word(word);
        if (!ended) out.PutWord(word);
      }
      if (ended) break;
    }
  }
  return {out.Bytes_(), in.Position()};
}

// Each pair is a count and then a palette index; a count of 0 writes nothing. Fullness is tested
// first, so nothing past a full frame is read. A count read without its index still counts, as in
// {1, 1, 9}, which reports 3.
test::Decoded Reference8(const Bytes& stream, const Palette& palette, int width, int height, int depth) {
  Source in(stream);
  Frame out(width, height, depth);
  std::uint8_t count, index;
  while (!out.Full() && in.Byte(count) && in.Byte(index)) {
    for (int i = 0; i < count; ++i) out.PutEntry(palette, index);
  }
  return {out.Bytes_(), in.Position()};
}

// Code words of every kind, in random order and amounts: runs short and long,
// 0 and 0x8000, literal runs whose words run out.
Bytes WildCodedStream(std::mt19937& random, int approxPixels) {
  // Kinds 0 to 3 are repeat runs of 0 to 40. Kinds 4 to 7 are literal runs of 1 to 40 with all
  // their words. Kind 8 is a lone 0x8000. Kind 9 is a count up to 32767 of either sign followed by
  // a single word, so a long literal run runs out of words. The final resize cuts the stream
  // anywhere or pads it with up to 8 bytes of 0x5A.
  Bytes out;
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int pixels = 0; pixels < approxPixels;) {
    const int kind = pick(0, 9);
    if (kind <= 3) {
      const int k = pick(0, 40);
      test::PutLe16(out, k);
      test::PutLe16(out, pick(0, 0xFFFF));
      pixels += k;
    } else if (kind <= 7) {
      const int k = pick(1, 40);
      test::PutLe16(out, -k);
      for (int i = 0; i < k; ++i) test::PutLe16(out, pick(0, 0xFFFF));
      pixels += k;
    } else if (kind == 8) {
      test::PutLe16(out, 0x8000);
    } else {
      const int k = pick(1, 32767);
      test::PutLe16(out, pick(0, 1) ? k : -k);
      test::PutLe16(out, pick(0, 0xFFFF));
      pixels += k;
    }
  }
  // End anywhere: inside a run, inside a word, or with bytes to spare.
  out.resize(std::size_t(pick(0, int(out.size()) + 8)), 0x5A);
  return out;
}

// Each byte is the low 8 bits of a raw 32-bit draw.
Bytes Noise(std::mt19937& random, std::size_t size) {
  Bytes out(size);
  for (std::uint8_t& b : out) b = std::uint8_t(random());
  return out;
}

// A failing ASSERT returns only from this helper, so the calling test goes on to its next case.
// Seed and depth are printed so a failure can be rerun.
void ExpectSame(const test::Decoded& got, const test::Decoded& want, const char* what, int seed, int depth) {
  ASSERT_EQ(got.pixels, want.pixels) << what << ", seed " << seed << ", depth " << depth;
  ASSERT_EQ(got.consumed, want.consumed) << what << ", seed " << seed << ", depth " << depth;
}

constexpr int kDepths[] = {16, 24, 32};

// Width and height are drawn before the stream, from the same engine, and either can be 0. Every
// fourth seed decodes pure noise as a coded stream instead of a generated one.
TEST(DecodersAgainstReference, RandomCodedStreams) {
  for (int seed = 1; seed <= 300; ++seed) {
    std::mt19937 random(seed);
    const int width = int(random() % 70), height = int(random() % 50);
    const Bytes stream = seed % 4 == 0 ? Noise(random, random() % 3000) : WildCodedStream(random, width * height);
    for (int depth : kDepths) {
      ExpectSame(test::DecodeStream(stream, StreamKind::Coded16, width, height, depth),
                 Reference16(stream, true, width, height, depth), "coded", seed, depth);
    }
  }
}

TEST(DecodersAgainstReference, RandomRawStreams) {
  for (int seed = 1; seed <= 100; ++seed) {
    std::mt19937 random(seed);
    const int width = int(random() % 70), height = int(random() % 50);
    // Lengths go up to eight bytes past the frame's words. Streams can be shorter than the frame,
    // longer, or odd in length, leaving a lone final byte.
    const Bytes stream = Noise(random, random() % (2 * width * height + 9));
    for (int depth : kDepths) {
      ExpectSame(test::DecodeStream(stream, StreamKind::Raw16, width, height, depth),
                 Reference16(stream, false, width, height, depth), "raw", seed, depth);
    }
  }
}

TEST(DecodersAgainstReference, RandomPairStreams) {
  for (int seed = 1; seed <= 300; ++seed) {
    std::mt19937 random(seed);
    const int width = int(random() % 70), height = int(random() % 50);
    const Palette palette = test::SpritePalette(seed);
    // One pair can cover up to 255 pixels. Odd seeds use a stream of about a fortieth of the pixel
    // count, which may still fill the frame. Even seeds use one byte per pixel, and both add up to
    // 199 extra bytes.
    const Bytes stream = Noise(random, random() % 200 + (seed % 2 ? width * height / 40 : width * height));
    for (int depth : kDepths) {
      ExpectSame(test::DecodeStream(stream, StreamKind::Pairs8, width, height, depth, palette),
                 Reference8(stream, palette, width, height, depth), "pairs", seed, depth);
    }
  }
}

// Stretches of single-pixel pairs of every length up to 70, most of them
// near 32 and 64, each ended by a pair of any count (0 and 255 among them)
// and any index; the stream ends before, at or after the frame's end.
Bytes SingleStretchStream(std::mt19937& random, int approxPixels) {
  // Two times in three the stretch length is 29 to 35 or 61 to 67; otherwise it is 0 to 70. The
  // closing pair's count is 0 to 255 one time in four, else 0 to 9. The final cut keeps 90 to 100
  // percent of the bytes.
  Bytes out;
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int pixels = 0; pixels < approxPixels;) {
    const int stretch = pick(0, 2) == 0 ? pick(0, 70) : pick(29, 35) + 32 * pick(0, 1);
    for (int i = 0; i < stretch; ++i) {
      out.push_back(1);
      out.push_back(std::uint8_t(pick(0, 255)));
    }
    const int count = pick(0, 3) == 0 ? pick(0, 255) : pick(0, 9);
    out.push_back(std::uint8_t(count));
    out.push_back(std::uint8_t(pick(0, 255)));
    pixels += stretch + count;
  }
  out.resize(std::size_t(pick(int(out.size()) * 9 / 10, int(out.size()) + 1)));
  return out;
}

TEST(DecodersAgainstReference, PairStreamsRichInSinglePixelStretches) {
  for (int seed = 1; seed <= 60; ++seed) {
    std::mt19937 random(seed);
    // Rows are 100 to 399 pixels wide. The generated pixel total is 80 to 119 percent of the
    // frame's, so some streams end short and some overrun. The frame is filled with 0xA5
    // beforehand, so an untouched byte would differ from the reference's zeros.
    const int width = 100 + int(random() % 300), height = 1 + int(random() % 30);
    const Palette palette = test::SpritePalette(seed);
    const Bytes stream = SingleStretchStream(random, width * height * int(80 + random() % 40) / 100);
    for (int depth : kDepths) {
      ExpectSame(test::DecodeStream(stream, StreamKind::Pairs8, width, height, depth, palette, 0xA5),
                 Reference8(stream, palette, width, height, depth), "single stretches", seed, depth);
    }
  }
}

TEST(DecodersAgainstReference, SpriteFramesFromMemory) {
  // One 320x200 frame of each stream kind, built from the fixtures with the same seed, is decoded
  // at each depth.
  constexpr int kWidth = 320, kHeight = 200, kSeed = 7;
  const Palette palette = test::SpritePalette(kSeed);
  const Bytes coded = test::SpriteStream16(kWidth * kHeight, kSeed);
  const Bytes raw = test::SpriteRaw16(kWidth * kHeight, kSeed);
  const Bytes pairs = test::SpriteStream8(kWidth * kHeight, kSeed);
  for (int depth : kDepths) {
    ExpectSame(test::DecodeStream(coded, StreamKind::Coded16, kWidth, kHeight, depth),
               Reference16(coded, true, kWidth, kHeight, depth), "sprite coded", kSeed, depth);
    ExpectSame(test::DecodeStream(raw, StreamKind::Raw16, kWidth, kHeight, depth),
               Reference16(raw, false, kWidth, kHeight, depth), "sprite raw", kSeed, depth);
    ExpectSame(test::DecodeStream(pairs, StreamKind::Pairs8, kWidth, kHeight, depth, palette),
               Reference8(pairs, palette, kWidth, kHeight, depth), "sprite pairs", kSeed, depth);
  }
}

// Over a file the stream arrives in 64 KiB pieces: runs and words are split
// at every kind of place between them.
TEST(DecodersAgainstReference, SpriteFramesFromAFileLargerThanTheBuffer) {
  // The streams are asserted to be longer than three 64 KiB pieces. Each stream is stored after
  // three 0x11 bytes and decoded from offset 3. The reference runs on the stream alone, so the
  // file's bytesRead must not count the prefix.
  constexpr int kWidth = 640, kHeight = 480, kSeed = 11;
  const Palette palette = test::SpritePalette(kSeed);
  test::TempFolder folder;
  struct Case {
    StreamKind kind;
    Bytes stream;
  } cases[] = {
      {StreamKind::Coded16, test::SpriteStream16(kWidth * kHeight, kSeed)},
      {StreamKind::Raw16, test::SpriteRaw16(kWidth * kHeight, kSeed)},
      {StreamKind::Pairs8, test::SpriteStream8(kWidth * kHeight, kSeed)},
  };
  for (const Case& c : cases) {
    ASSERT_GT(c.stream.size(), 3u * 64 * 1024);
    // Three bytes ahead of the stream put its words off the buffer's grain.
    Bytes bytes = c.stream;
    bytes.insert(bytes.begin(), 3, 0x11);
    auto file = FileStream::Open(folder.Write("frame.bin", bytes));
    for (int depth : kDepths) {
      const test::Decoded want = c.kind == StreamKind::Pairs8
                                     ? Reference8(c.stream, palette, kWidth, kHeight, depth)
                                     : Reference16(c.stream, c.kind == StreamKind::Coded16, kWidth, kHeight, depth);
      test::OnEachProcessorPath([&](PathChoice paths) {
        // Each processor path gets a fresh buffer sized to the frame.
        Bytes out(std::size_t(FrameBytes(kWidth, kHeight, BytesPerPixel(depth))));
        const DecodeReport report = test::DecodeAt(*file, 3, test::VideoOf(c.kind), c.kind == StreamKind::Coded16,
                                                   depth, kWidth, kHeight, out, palette, paths);
        ExpectSame({out, report.bytesRead}, want, "file", kSeed, depth);
      });
    }
  }
}

}  // namespace
}  // namespace noxa
