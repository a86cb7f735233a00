/*
 * Checks colour matching and frame packing by round trips. Pictures are built from 16-bit words or
 * from widened 6-bit levels, packed with PackFrame16 or PackFrame8, then decoded back to 24-bit
 * pixels through DecodeFrame and compared byte for byte. NearestWord is checked over all 65536
 * words, and against a brute-force search for random colours. PackFrame8 takes the palette that
 * BuildPalette returns, so BuildPalette runs first; it refuses more than 256 colours unless told
 * to quantize.
 */
#include "format/coding/picture_packer.h"

#include <gtest/gtest.h>

#include <random>

#include "format/decoding/decoders.h"

namespace noxa {
namespace {

// Pixels are laid out blue, green, red, and every colour comes from a word, so packing these
// pictures should change no pixel.
Picture FromWords(std::int32_t width, std::int32_t height, const std::vector<std::uint16_t>& words) {
  Picture picture{PixelFormat::Bgr24, width, height, {}};
  for (std::uint16_t w : words) {
    const Bgr c = WordToBgr(w);
    picture.bytes.insert(picture.bytes.end(), {c.blue, c.green, c.red});
  }
  return picture;
}

// Runs of a few colours and stretches of noise, sizes from 0 to a few hundred.
std::vector<std::uint16_t> RandomWords(std::mt19937& random, std::size_t count) {
  std::vector<std::uint16_t> words;
  while (words.size() < count) {
    // Runs are 1 to 40 pixels long. Two runs in three repeat one of four words (0, 0x2104, 0x4208
    // or 0x630C); the rest are random words. The last run is cut short at count.
    const std::size_t run = 1 + random() % 40;
    const bool repeat = random() % 3 != 0;
    const auto colour = std::uint16_t(random() % 4 * 0x2104);
    for (std::size_t k = 0; k < run && words.size() < count; ++k)
      words.push_back(repeat ? colour : std::uint16_t(random()));
  }
  return words;
}

// Decodes the stream as a one-frame set of the given video kind into a buffer of width × height ×
// 3 bytes. A non-zero pakFlag tells the decoder that the stream is compressed.
PictureBytes DecodeAt24(const EncodedFrame& frame, int video, const Palette& palette) {
  auto file = FileStream::FromBytes(frame.stream);
  PictureBytes out(std::size_t(frame.width) * std::size_t(frame.height) * 3);
  FrameSet set;
  set.video = video;
  set.palette = palette;
  DecodeFrame(*file, set, {0, frame.pakFlag != 0}, {PixelFormat::Bgr24, frame.width, frame.height, out});
  return out;
}

TEST(NearestWord, EveryWordComesBackFromItsColourInEitherWidening) {
  for (std::uint32_t w = 0; w < 65536; ++w) {
    // exact is cleared before each call, so a pass shows that NearestWord sets it and does not
    // just leave it.
    bool exact = false;
    ASSERT_EQ(NearestWord(WordToBgr(std::uint16_t(w)), &exact), w);
    ASSERT_TRUE(exact);
    const TrueColour t = WordToTrueColour(std::uint16_t(w));
    exact = false;
    ASSERT_EQ(NearestWord({t.blue, t.green, t.red}, &exact), w);
    ASSERT_TRUE(exact);
  }
}

// Nearest in whichever widening comes nearer: a picture may come back in
// either.
TEST(NearestWord, OtherColoursGoToTheNearestWord) {
  const auto distance = [](Bgr c, Bgr colour) {
    return (c.blue - colour.blue) * (c.blue - colour.blue) + (c.green - colour.green) * (c.green - colour.green) +
           (c.red - colour.red) * (c.red - colour.red);
  };
  const auto nearer = [&](std::uint16_t word, Bgr colour) {
    const TrueColour t = WordToTrueColour(word);
    return std::min(distance(WordToBgr(word), colour), distance({t.blue, t.green, t.red}, colour));
  };
  std::mt19937 random(3);
  for (int i = 0; i < 200; ++i) {
    const Bgr colour{std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random())};
    int best = INT32_MAX;
    for (std::uint32_t w = 0; w < 65536; ++w) best = std::min(best, nearer(std::uint16_t(w), colour));
    // exact starts true, so the check below shows that NearestWord clears it for an inexact
    // colour. The word found is judged by its distance, not its value, since two words may be
    // equally near.
    bool exact = true;
    EXPECT_EQ(nearer(NearestWord(colour, &exact), colour), best)
        << "colour " << int(colour.red) << "," << int(colour.green) << "," << int(colour.blue);
    EXPECT_EQ(exact, best == 0);
  }
}

TEST(PackFrame16, DecodesToThePicturesPixelsInEveryCoding) {
  std::mt19937 random(5);
  for (int round = 0; round < 60; ++round) {
    // Widths of 0 to 299 and heights of 0 to 3 include empty frames.
    const int width = int(random() % 300), height = int(random() % 4);
    const Picture picture = FromWords(width, height, RandomWords(random, std::size_t(width * height)));
    for (Coding coding : {Coding::Shortest, Coding::Raw, Coding::RunLength}) {
      std::size_t changed = 0;
      const EncodedFrame frame = PackFrame16(picture, coding, changed);
      EXPECT_EQ(changed, 0u);
      if (coding == Coding::Shortest) {
        // Raw coding takes two bytes a pixel, which gives this bound.
        EXPECT_LE(frame.stream.size(), std::size_t(width * height * 2)) << "never longer than raw";
      } else {
        EXPECT_EQ(frame.pakFlag, coding == Coding::RunLength ? 1 : 0);
      }
      EXPECT_EQ(DecodeAt24(frame, kVideo16, Palette{}), picture.bytes) << "round " << round;
    }
  }
}

TEST(PackFrame16, CountsThePixelsItChanged) {
  // A word's colour, then one no word has.
  const Picture picture{PixelFormat::Bgr24, 2, 1, {0x07, 0x00, 0x07, 0x10, 0x20, 0x30}};
  std::size_t changed = 0;
  PackFrame16(picture, Coding::Shortest, changed);
  EXPECT_EQ(changed, 1u);
}

TEST(PackFrame8, PalettedPicturesComeBackThroughTheirBuiltPalette) {
  std::mt19937 random(9);
  std::vector<PictureToPack> pictures;
  for (int p = 0; p < 3; ++p) {
    PictureToPack picture{{PixelFormat::Bgr24, int(random() % 50), 3, {}}, {}};
    for (int i = 0; i < picture.colours.width * picture.colours.height; ++i) {
      // level is a multiple of 4 up to 156, so every channel, including 252 - level, is a multiple
      // of 4. At most 40 levels keep each picture far below 256 colours, so no quantizing is
      // needed and no pixel should change.
      const int level = int(random() % 40) * 4;  // widened 6-bit values
      picture.colours.bytes.insert(picture.colours.bytes.end(), {std::uint8_t(level), std::uint8_t(252 - level),
                                                                 std::uint8_t(level / 2 * 2 & 0xFC)});
    }
    pictures.push_back(picture);
  }
  std::string error;
  const auto palette = BuildPalette(pictures, false, error);
  ASSERT_TRUE(palette) << error;
  for (const PictureToPack& picture : pictures) {
    std::size_t changed = 0;
    const EncodedFrame frame = PackFrame8(picture, *palette, changed);
    EXPECT_EQ(changed, 0u);
    EXPECT_EQ(DecodeAt24(frame, kVideo8, *palette), picture.colours.bytes);
  }
}

TEST(BuildPalette, MoreThan256ColoursNeedQuantizing) {
  PictureToPack picture{{PixelFormat::Bgr24, 310, 1, {}}, {}};
  PictureBytes& bytes = picture.colours.bytes;
  // Blue steps through 0 to 252 in fours and green takes five values, so the 300 pixels are 300
  // distinct colours.
  for (int i = 0; i < 300; ++i) bytes.insert(bytes.end(), {std::uint8_t(i % 64 * 4), std::uint8_t(i / 64 * 4), 0});
  // Blue 8 with green 0 is also the colour of pixel 2, so that colour ends with 11 pixels.
  for (int i = 0; i < 10; ++i) bytes.insert(bytes.end(), {8, 0, 0});  // the commonest colour
  std::string error;
  EXPECT_FALSE(BuildPalette({&picture, 1}, false, error));
  EXPECT_NE(error.find("300 colours"), std::string::npos) << error;
  const auto palette = BuildPalette({&picture, 1}, true, error);
  ASSERT_TRUE(palette);
  EXPECT_EQ((*palette)[2], 2) << "the commonest colour (blue 8, stored as 2) comes first";
  std::size_t changed = 0;
  // 256 colours get entries, including the commonest; the other 44 colours are single pixels, and
  // each one changes.
  PackFrame8(picture, *palette, changed);
  EXPECT_EQ(changed, 300u - 256u) << "each colour left out has one pixel";
}

}  // namespace
}  // namespace noxa
