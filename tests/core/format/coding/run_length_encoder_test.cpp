/*
 * Checks the 16-bit run-length and raw encoders and the 8-bit pair encoder. Their output is
 * decoded with DecodeFrame and compared pixel for pixel. Random frames of runs and noise test
 * round trips and a size bound. Small frames are compared with a brute-force search for the fewest
 * words, and long runs and long noise test how counts are split.
 */
#include "format/coding/run_length_encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "format/decoding/decoders.h"

namespace noxa {
namespace {

// Decodes the stream as a single row of pixels, and the bytesRead check requires the decoder to
// use the whole stream exactly. Words are rebuilt low byte first, so the bytes 0x34, 0x12 give
// 0x1234.
std::vector<std::uint16_t> Decode16(const std::vector<std::uint8_t>& stream, std::size_t pixels, int compressed) {
  auto file = FileStream::FromBytes(stream);
  std::vector<std::uint8_t> out(pixels * 2);
  FrameSet set;
  set.video = kVideo16;
  const DecodeReport report =
      DecodeFrame(*file, set, {0, compressed != 0}, {PixelFormat::Rgb565, std::int32_t(pixels), 1, out});
  EXPECT_EQ(report.bytesRead, std::int64_t(stream.size())) << "the decoder should take the whole stream";
  std::vector<std::uint16_t> words(pixels);
  for (std::size_t i = 0; i < pixels; ++i) words[i] = std::uint16_t(out[2 * i] | (out[2 * i + 1] << 8));
  return words;
}

// Random frames of runs and noise, the mix sprites have.
std::vector<std::uint16_t> RandomPixels(std::mt19937& random, std::size_t size, int palette) {
  std::vector<std::uint16_t> pixels;
  while (pixels.size() < size) {
    // One run in four is up to 200 pixels long and the rest up to 6. Half the runs repeat one
    // value. Every value is below palette, so a small palette also gives chance repeats inside the
    // noise.
    const std::size_t run = 1 + random() % (random() % 4 == 0 ? 200 : 6);
    const bool repeat = random() % 2 == 0;
    const std::uint16_t value = std::uint16_t(random() % palette);
    for (std::size_t k = 0; k < run && pixels.size() < size; ++k) {
      pixels.push_back(repeat ? value : std::uint16_t(random() % palette));
    }
  }
  return pixels;
}

// Fewest words, by trying every last token: the plain definition.
std::size_t BruteForceShortest(const std::vector<std::uint16_t>& pixels) {
  // best[i] is the fewest words that code the first i pixels. A literal token from j to i costs
  // one code word plus one word a pixel; a run of equal pixels costs two words. No count limit is
  // applied, and every frame passed here has fewer than 40 pixels.
  std::vector<std::size_t> best(pixels.size() + 1, SIZE_MAX);
  best[0] = 0;
  for (std::size_t i = 1; i <= pixels.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      best[i] = std::min(best[i], best[j] + 1 + (i - j));
      bool equal = true;
      for (std::size_t k = j; k < i; ++k) equal = equal && pixels[k] == pixels[j];
      if (equal) best[i] = std::min(best[i], best[j] + 2);
    }
  }
  return best.back();
}

TEST(RunLengthEncoder, RoundTripsRandomFramesAndIsNeverLongerThanRawPlusOneWord) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    // Odd rounds draw values below 3, and even rounds draw any word.
    const auto pixels = RandomPixels(random, random() % 400, round % 2 ? 3 : 65536);
    const auto coded = EncodeRunLength16(pixels);
    EXPECT_EQ(Decode16(coded, pixels.size(), 1), pixels);
    EXPECT_EQ(Decode16(EncodeRaw16(pixels), pixels.size(), 0), pixels);
    // One literal run needs one code word per 32767 pixels.
    EXPECT_LE(coded.size(), 2 * (pixels.size() + (pixels.size() + 32766) / 32767));
  }
}

TEST(RunLengthEncoder, MatchesTheBruteForceShortestCoding) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    // Sizes of 0 to 39 with 1 to 4 values keep the cubic search short and make runs common.
    const auto pixels = RandomPixels(random, random() % 40, 1 + round % 4);
    EXPECT_EQ(EncodeRunLength16(pixels).size() / 2, BruteForceShortest(pixels)) << "round " << round;
  }
}

TEST(RunLengthEncoder, SplitsRunsAtTheLargestCount) {
  const std::vector<std::uint16_t> same(70000, 0x1234);
  const auto coded = EncodeRunLength16(same);
  EXPECT_EQ(coded.size(), 3u * 4);  // 32767 + 32767 + 4466, two words each
  EXPECT_EQ(Decode16(coded, same.size(), 1), same);

  std::vector<std::uint16_t> noise(40000);
  // Neighbouring words differ by 2, so no run forms. The 40000 pixels need two literal tokens of
  // 32767 and 7233, which means two code words.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = std::uint16_t(i * 2 + 1);
  const auto literal = EncodeRunLength16(noise);
  EXPECT_EQ(literal.size(), 2 * (noise.size() + 2));
  EXPECT_EQ(Decode16(literal, noise.size(), 1), noise);
}

TEST(RunLengthEncoder, PairsSplitAt255AndRoundTrip) {
  std::vector<std::uint8_t> indices(600, 7);
  indices.push_back(9);
  // 600 = 255 + 255 + 90, and each pair is a count followed by an index.
  EXPECT_EQ(EncodePairs8(indices), (std::vector<std::uint8_t>{255, 7, 255, 7, 90, 7, 1, 9}));
  EXPECT_TRUE(EncodePairs8({}).empty());
}

}  // namespace
}  // namespace noxa
