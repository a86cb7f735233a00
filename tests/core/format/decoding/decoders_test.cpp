/*
 * Checks the decoders against hand-worked cases. The cases cover how 5-6-5 words and six-bit
 * palette entries widen at each output depth, worked streams with their exact bytes and read
 * counts, bad input that stays inside the frame, how VIDEO picks the decoder, buffers whose
 * earlier contents never show through, the fields of DecodeReport, and Index8 output. Most cases
 * go through DecodeStream, which also checks that every processor path agrees. The rest call
 * DecodeAt or DecodeFrame directly on a FileStream that is built from bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/format/decoding/decode_harness.h"
#include "format/pixels/pixel_format.h"
#include "format/reading/frame_set_reader.h"

namespace noxa {
namespace {

using test::Bytes;
using test::DecodeStream;
using test::StreamKind;
using test::Words;

// Bgr is listed as blue, green, red. 0xF800 widens to red 0xFF, green 0 and blue 7. At depth 16
// the raw word comes back byte for byte. Depth 24 gives those three bytes in order, and depth 32
// adds a zero.
TEST(Conversion, FiveSixFiveWordsWidenWithTheLowBitsOfRedAndBlueSet) {
  struct Case {
    std::uint16_t word;
    Bgr want;
  } cases[] = {
      {0x0000, {0x07, 0x00, 0x07}}, {0xFFFF, {0xFF, 0xFF, 0xFF}}, {0xF800, {0x07, 0x00, 0xFF}},
      {0x07E0, {0x07, 0xFC, 0x07}}, {0x001F, {0xFF, 0x03, 0x07}}, {0x1234, {0xA7, 0x46, 0x17}},
  };
  for (const Case& c : cases) {
    const Bgr& w = c.want;
    EXPECT_EQ(WordToBgr(c.word), w) << std::hex << c.word;
    const Bytes stream = Words({c.word});
    EXPECT_EQ(DecodeStream(stream, StreamKind::Raw16, 1, 1, 16).pixels, stream);
    EXPECT_EQ(DecodeStream(stream, StreamKind::Raw16, 1, 1, 24).pixels, (Bytes{w.blue, w.green, w.red}));
    EXPECT_EQ(DecodeStream(stream, StreamKind::Raw16, 1, 1, 32).pixels, (Bytes{w.blue, w.green, w.red, 0}));
  }
}

// The entry under test is 200, and the one-pixel stream {1, 200} selects it. For the last case,
// 0xFF, 0x40 and 0x41 shifted by 2 keep only 0xFC, 0x00 and 0x04, so the 16-bit word is just red,
// 0xF800.
TEST(Conversion, PaletteEntriesWidenBySixBitsToEight) {
  // clang-format off
  struct Case {
    std::uint8_t red, green, blue;
    Bgr want24;
    std::uint16_t want16;
  } cases[] = {
      {63, 63, 63, {0xFC, 0xFC, 0xFC}, 0xFFFF},
      {0, 63, 0, {0x00, 0xFC, 0x00}, 0x07E0},
      {33, 21, 10, {0x28, 0x54, 0x84}, 0x82A5},
      {0, 0, 0, {0x00, 0x00, 0x00}, 0x0000},
      {0xFF, 0x40, 0x41, {0x04, 0x00, 0xFC}, 0xF800},  // values above 63 lose their top bits
  };
  // clang-format on
  for (const Case& c : cases) {
    Palette palette{};
    palette[3 * 200] = c.red, palette[3 * 200 + 1] = c.green, palette[3 * 200 + 2] = c.blue;
    const Bgr& w = c.want24;
    const Bytes pair = {1, 200};
    const std::string entry = std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
    EXPECT_EQ(DecodeStream(pair, StreamKind::Pairs8, 1, 1, 24, palette).pixels, (Bytes{w.blue, w.green, w.red}))
        << entry;
    EXPECT_EQ(DecodeStream(pair, StreamKind::Pairs8, 1, 1, 32, palette).pixels, (Bytes{w.blue, w.green, w.red, 0}))
        << entry;
    EXPECT_EQ(DecodeStream(pair, StreamKind::Pairs8, 1, 1, 16, palette).pixels, Words({c.want16})) << entry;
  }
}

// `consumed` is the stream length the decode must report as read, and `want` is the whole frame.
struct Example {
  const char* name;
  StreamKind kind;
  Bytes stream;
  int width, height, depth;
  Bytes want;
  std::int64_t consumed;
};

// Entry 1 widens to 0xFC in every channel and to word 0xFFFF. Entry 2 widens to 0x84, 0x54, 0x28
// and to word 0x82A5.
Palette ExamplePalette() {
  Palette palette{};
  palette[3] = palette[4] = palette[5] = 63;          // entry 1
  palette[6] = 33, palette[7] = 21, palette[8] = 10;  // entry 2
  return palette;
}

TEST(Decoders, WorkedExamples) {
  // Code 3 repeats 0xF800 three times, and 0xFFFE is a literal run of two words: 0x07E0 and
  // 0x001F. That makes 5 pixels from 10 bytes.
  const Bytes coded5x1 = Words({3, 0xF800, 0xFFFE, 0x07E0, 0x001F});
  // The pair {3, 1} gives three pixels of entry 1, {0, 2} gives none, and {1, 2} gives one pixel
  // of entry 2: 4 pixels from 6 bytes.
  const Bytes pairs4x1 = {3, 1, 0, 2, 1, 2};
  // clang-format off
  const Example examples[] = {
      {"raw 2x1", StreamKind::Raw16, Words({0x1234, 0xFFFF}), 2, 1, 16, {0x34, 0x12, 0xFF, 0xFF}, 4},
      {"raw 2x1", StreamKind::Raw16, Words({0x1234, 0xFFFF}), 2, 1, 24, {0xA7, 0x46, 0x17, 0xFF, 0xFF, 0xFF}, 4},
      {"raw 2x1", StreamKind::Raw16, Words({0x1234, 0xFFFF}), 2, 1, 32,
       {0xA7, 0x46, 0x17, 0, 0xFF, 0xFF, 0xFF, 0}, 4},
      {"raw 0x8000 is a pixel", StreamKind::Raw16, Words({0x8000, 0x0001}), 2, 1, 16, {0x00, 0x80, 0x01, 0x00}, 4},
      {"coded 5x1", StreamKind::Coded16, coded5x1, 5, 1, 16,
       {0x00, 0xF8, 0x00, 0xF8, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00}, 10},
      {"coded 5x1", StreamKind::Coded16, coded5x1, 5, 1, 24,
       {7, 0, 0xFF, 7, 0, 0xFF, 7, 0, 0xFF, 7, 0xFC, 7, 0xFF, 3, 7}, 10},
      {"coded 5x1", StreamKind::Coded16, coded5x1, 5, 1, 32,
       {7, 0, 0xFF, 0, 7, 0, 0xFF, 0, 7, 0, 0xFF, 0, 7, 0xFC, 7, 0, 0xFF, 3, 7, 0}, 10},
      {"coded 2x2, a run across the row end", StreamKind::Coded16, Words({3, 0x1111, 0xFFFF, 0x2222}), 2, 2, 16,
       {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x22, 0x22}, 8},
      {"code word 0 reads its pixel and writes nothing", StreamKind::Coded16, Words({0, 0x1234, 0xFFFF, 0x5678}), 1,
       1, 16, {0x78, 0x56}, 8},
      {"code word 0x8000 stands alone", StreamKind::Coded16, Words({0x8000, 0xFFFF, 0x5678}), 1, 1, 16,
       {0x78, 0x56}, 6},
      {"8-bit 4x1", StreamKind::Pairs8, pairs4x1, 4, 1, 24,
       {0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0x28, 0x54, 0x84}, 6},
      {"8-bit 4x1", StreamKind::Pairs8, pairs4x1, 4, 1, 32,
       {0xFC, 0xFC, 0xFC, 0, 0xFC, 0xFC, 0xFC, 0, 0xFC, 0xFC, 0xFC, 0, 0x28, 0x54, 0x84, 0}, 6},
      {"8-bit 4x1", StreamKind::Pairs8, pairs4x1, 4, 1, 16, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xA5, 0x82}, 6},
  };
  // clang-format on
  for (const Example& e : examples) {
    const test::Decoded got = DecodeStream(e.stream, e.kind, e.width, e.height, e.depth, ExamplePalette());
    EXPECT_EQ(got.pixels, e.want) << e.name << " at " << e.depth;
    EXPECT_EQ(got.consumed, e.consumed) << e.name << " at " << e.depth;
  }
}

// The frame is filled with 0xEE first, and an early end leaves zeros, not 0xEE, so the decoders
// clear what the stream does not reach. In the cut cases reading stops at the frame's end. For
// example, {5, 0x1234} fills a 2x1 frame after 4 bytes, while a literal run of three still reads
// all its words, 8 bytes in all. Zero or negative sides read nothing.
TEST(Decoders, BadInputNeverWritesPastTheFrameAndAlwaysEnds) {
  // clang-format off
  const Example examples[] = {
      {"a repeat run past the end is cut", StreamKind::Coded16, Words({5, 0x1234, 1, 0x5555}), 2, 1, 16,
       {0x34, 0x12, 0x34, 0x12}, 4},
      {"a literal run past the end is cut but read whole", StreamKind::Coded16,
       Words({0xFFFD, 0xAAAA, 0xBBBB, 0xCCCC, 1, 0x5555}), 2, 1, 16, {0xAA, 0xAA, 0xBB, 0xBB}, 8},
      {"a pair past the end is cut", StreamKind::Pairs8, {200, 1, 1, 2}, 2, 1, 24,
       {0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC}, 2},
      {"a coded stream that ends early leaves the rest black", StreamKind::Coded16, Words({2, 0x1234}), 4, 1, 16,
       {0x34, 0x12, 0x34, 0x12, 0, 0, 0, 0}, 4},
      {"a literal run that ends early", StreamKind::Coded16, Words({0xFFFC, 0x1234}), 3, 1, 16,
       {0x34, 0x12, 0, 0, 0, 0}, 4},
      {"a raw stream with a lone last byte", StreamKind::Raw16, {0x34, 0x12, 0x56}, 2, 1, 16,
       {0x34, 0x12, 0, 0}, 3},
      {"a code word without its pixel", StreamKind::Coded16, {3, 0, 0x34}, 2, 1, 16, {0, 0, 0, 0}, 3},
      {"a count without its index", StreamKind::Pairs8, {1, 1, 9}, 3, 1, 16, {0xFF, 0xFF, 0, 0, 0, 0}, 3},
      {"an empty stream", StreamKind::Pairs8, {}, 2, 2, 32, Bytes(16, 0), 0},
      {"width 0 reads nothing", StreamKind::Raw16, Words({1, 2}), 0, 5, 16, {}, 0},
      {"height 0 reads nothing", StreamKind::Pairs8, {1, 1}, 5, 0, 24, {}, 0},
      {"a negative width reads nothing", StreamKind::Coded16, Words({1, 2}), -2, 1, 16, {}, 0},
      {"two negative sides read nothing", StreamKind::Raw16, Words({1, 2}), -1, -1, 16, {}, 0},
  };
  // clang-format on
  for (const Example& e : examples) {
    // The frame holds 0xEE before the call: what a decoder leaves shows.
    const test::Decoded got = DecodeStream(e.stream, e.kind, e.width, e.height, e.depth, ExamplePalette(), 0xEE);
    EXPECT_EQ(got.pixels, e.want) << e.name;
    EXPECT_EQ(got.consumed, e.consumed) << e.name;
  }
}

TEST(Decoders, ABufferShorterThanTheFrameTakesTheWholePixelsThatFit) {
  // The frame is 3x1 at depth 16, six bytes, but only five fit. The literal run of three fills the
  // two whole pixels, and the fifth byte is zeroed rather than given half of 0x3333.
  Bytes buffer(5, 0xEE);  // room for two 16-bit pixels and one byte
  auto file = FileStream::FromBytes(Words({0xFFFD, 0x1111, 0x2222, 0x3333}));
  test::DecodeAt(*file, 0, kVideo16, true, 16, 3, 1, buffer);
  EXPECT_EQ(buffer, (Bytes{0x11, 0x11, 0x22, 0x22, 0x00}));
}

// A TAF of VIDEO 19 holds pairs whatever its pakFlag says; one of VIDEO 16
// holds words, raw or coded as pakFlag says; other VIDEO values have no decoder.
TEST(DecodeFrame, VideoChoosesTheDecoder) {
  // Entry 7 has red 63, so VIDEO 19 frames widen it to 0xFC.
  Palette palette{};
  palette[3 * 7] = 63;
  const Bytes pairs = {2, 7};
  const Bytes taf19 = test::MakeTaf(19, {{0, 2, 1, pairs}}, &palette);
  // Frame 1 sets the first field, and its {2, 0x5678} decodes as a run of two. Frame 0 leaves it
  // clear, so its word is taken raw.
  const Bytes taf16 = test::MakeTaf(16, {{0, 1, 1, Words({0x1234})}, {1, 2, 1, Words({2, 0x5678})}});
  const Bytes taf17 = test::MakeTaf(17, {{0, 1, 1, Words({0x1234})}});
  // The TBF's literal run of three words, 1, 2 and 3, widens to blues 0x0F, 0x17 and 0x1F over
  // green 0 and red 7.
  const Bytes tbf = test::MakeTbf({1, 3, 1, Words({0xFFFD, 1, 2, 3})});
  struct Case {
    const Bytes* file;
    int frame;
    Bytes want;
  } cases[] = {
      {&taf19, 0, {0, 0, 0xFC, 0, 0, 0xFC}},
      {&taf16, 0, {0xA7, 0x46, 0x17}},
      {&taf16, 1, {0xC7, 0xCF, 0x57, 0xC7, 0xCF, 0x57}},
      {&taf17, 0, {0, 0, 0}},
      {&tbf, 0, {0x0F, 0x00, 0x07, 0x17, 0x00, 0x07, 0x1F, 0x00, 0x07}},
  };
  for (const Case& c : cases) {
    auto file = FileStream::FromBytes(*c.file);
    const FrameSet set = ReadFrameSet(*file);
    // FrameOf is only called for an index below FrameCountOf.
    ASSERT_LT(c.frame, FrameCountOf(set));
    const FrameEntry frame = FrameOf(set, c.frame);
    // The 0xEE fill shows that even VIDEO 17, which has no decoder, writes zeros over the whole
    // frame.
    Bytes out(std::size_t(FrameBytes(frame.width, frame.height, 3)), 0xEE);
    DecodeFrame(*file, set, StreamOf(frame), {PixelFormat::Bgr24, frame.width, frame.height, out});
    EXPECT_EQ(out, c.want) << "VIDEO " << set.video << " frame " << c.frame;
  }
}

// Buffers that are not cleared when allocated rely on this: whatever the
// buffer held before cannot show through, for any stream, VIDEO or format.
TEST(DecodeFrame, WritesEveryByteWhateverTheBufferHeld) {
  // Each case runs twice, into buffers filled with 0xAA and with 0x55. Any byte the decode leaves
  // alone differs between the two. That includes bytes past the frame, as in the 11-byte buffer
  // for a 4-byte frame.
  struct Case {
    const char* name;
    int video;
    Bytes stream;
    int width, height;
    bool coded;
    int depth;
    std::size_t bufferBytes;
    std::int64_t offset = 0;
  } cases[] = {
      {"raw words", 16, Words({0x1234, 0x5678}), 2, 1, false, 24, 6},
      {"coded stream ending early", 16, Words({5, 0x1234}), 4, 2, true, 32, 32},
      {"raw stream ending early", 16, {0x34}, 3, 1, false, 16, 6},
      {"pairs ending early", 19, {1, 2, 9}, 3, 1, false, 24, 9},
      {"empty stream", 19, {}, 2, 2, false, 16, 8},
      {"a buffer longer than the frame", 16, Words({0x1234}), 1, 1, false, 32, 11},
      {"a buffer shorter than the frame", 16, Words({0xFFFD, 1, 2, 3}), 3, 1, true, 16, 5},
      {"VIDEO without decoder", 17, Words({0x1234}), 1, 1, false, 24, 3},
      {"negative width", 16, Words({0x1234}), -1, 1, false, 16, 4},
      {"stream before the file's start", 16, Words({0x1234}), 1, 1, false, 16, 2, -2},
  };
  for (const Case& c : cases) {
    Bytes results[2];
    for (int i = 0; i < 2; ++i) {
      results[i] = Bytes(c.bufferBytes, i == 0 ? 0xAA : 0x55);
      auto file = FileStream::FromBytes(c.stream);
      test::DecodeAt(*file, c.offset, c.video, c.coded, c.depth, c.width, c.height, results[i], ExamplePalette());
    }
    EXPECT_EQ(results[0], results[1]) << c.name << ": earlier contents show through";
  }
}

// What a decode reports, the same whether it stores pixels or only reads the
// stream for its report.
TEST(DecodeFrame, ReportsWhatTheStreamHeld) {
  // clang-format off
  struct Case {
    const char* name;
    int video;
    bool coded;
    Bytes file;  // the stream starts at `offset`
    std::int64_t offset;
    int width, height;
    DecodeReport want;
  } cases[] = {
      {"raw, whole", 16, false, Words({1, 2, 3}), 0, 3, 1, {.bytesRead = 6, .pixelsDecoded = 3}},
      {"raw, longer than the frame", 16, false, Words({1, 2, 3}), 0, 2, 1, {.bytesRead = 4, .pixelsDecoded = 2}},
      {"raw, ending early", 16, false, Words({1, 2}), 0, 3, 1, {.bytesRead = 4, .pixelsDecoded = 2, .endedEarly = true}},
      {"coded, ending at the frame's end", 16, true, Words({2, 9, 0xFFFF, 8}), 0, 3, 1, {.bytesRead = 8, .pixelsDecoded = 3}},
      {"coded, run cut at the frame's end", 16, true, Words({5, 9}), 0, 3, 1, {.bytesRead = 4, .pixelsDecoded = 3, .runCut = true}},
      {"coded, literal run cut, its words still read", 16, true, Words({0xFFFC, 1, 2, 3, 4, 7}), 0, 2, 1,
       {.bytesRead = 10, .pixelsDecoded = 2, .runCut = true}},
      {"coded, ending inside a run", 16, true, Words({2, 9, 0xFFFE, 1}), 0, 4, 1,
       {.bytesRead = 8, .pixelsDecoded = 3, .endedEarly = true}},
      {"pairs, run cut", 19, true, {2, 1, 9, 1}, 0, 4, 1, {.bytesRead = 4, .pixelsDecoded = 4, .runCut = true}},
      {"pairs, ending early", 19, false, {2, 1, 9}, 0, 4, 1, {.bytesRead = 3, .pixelsDecoded = 2, .endedEarly = true}},
      {"stream past the file's end", 16, false, Words({1}), 2, 1, 1, {.streamOutsideFile = true}},
      {"stream before the file's start", 19, false, {1, 1}, -1, 1, 1, {.streamOutsideFile = true}},
      {"no pixels, nothing read", 16, false, Words({1}), 0, 0, 5, {}},
      {"VIDEO without decoder", 17, false, Words({1}), 0, 1, 1, {.noDecoder = true}},
  };
  // clang-format on
  for (const Case& c : cases) {
    for (int depth : {0, 16, 24, 32}) {
      // Four bytes per pixel are enough for 32 bits. The max keeps a zero or negative area from
      // converting to a huge size.
      Bytes out(std::size_t(std::max(0, c.width * c.height)) * 4);
      auto file = FileStream::FromBytes(c.file);
      const DecodeReport have =
          test::DecodeAt(*file, c.offset, c.video, c.coded, depth, c.width, c.height, out, ExamplePalette());
      EXPECT_EQ(have, c.want) << c.name << " at depth " << depth;
    }
  }
}

// The values a file stores: each pixel's palette index, so that two entries
// of one colour stay apart, with the report a real decode gives; a 16-bit
// set has no indices and stays 0.
TEST(DecodeFrame, IndicesAreThePaletteEntriesAsStored) {
  // Every entry is black, so only the stored indices can tell entries 4 and 9 apart.
  Palette palette{};  // entries 4 and 9 are both black
  // clang-format off
  struct Case {
    const char* name;
    int video;
    Bytes stream;
    int width;
    Bytes want;
    DecodeReport report;
  } cases[] = {
      {"pairs", 19, {2, 4, 1, 9, 1, 255}, 4, {4, 4, 9, 255}, {.bytesRead = 6, .pixelsDecoded = 4}},
      {"a run cut at the frame's end", 19, {3, 4, 5, 9}, 4, {4, 4, 4, 9}, {.bytesRead = 4, .pixelsDecoded = 4, .runCut = true}},
      {"ending early", 19, {1, 7, 2}, 4, {7, 0, 0, 0}, {.bytesRead = 3, .pixelsDecoded = 1, .endedEarly = true}},
      {"16-bit words", 16, Words({1, 2, 3, 4}), 4, {0, 0, 0, 0}, {.bytesRead = 8, .pixelsDecoded = 4}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The frame's first field is set, but VIDEO 19 reads pairs anyway. In the VIDEO 16 case,
    // Words({1, 2, 3, 4}) reads as a run of one 2 and then a run of three 4s: 4 pixels from 8
    // bytes.
    const Bytes taf = test::MakeTaf(c.video, {{1, std::int16_t(c.width), 1, c.stream}}, &palette);
    auto file = FileStream::FromBytes(taf);
    const FrameSet set = ReadFrameSet(*file);
    const FrameEntry frame = FrameOf(set, 0);
    // Two 0xEE bytes past the frame check that the decode also clears the part of the buffer
    // beyond the frame.
    Bytes out(std::size_t(c.width) + 2, 0xEE);
    const DecodeReport report =
        DecodeFrame(*file, set, StreamOf(frame), {PixelFormat::Index8, frame.width, frame.height, out});
    EXPECT_EQ(Bytes(out.begin(), out.begin() + c.width), c.want) << c.name;
    EXPECT_EQ(Bytes(out.begin() + c.width, out.end()), Bytes(2, 0)) << c.name << ": the rest of the buffer is cleared";
    EXPECT_EQ(report, c.report) << c.name;
  }
}

}  // namespace
}  // namespace noxa
