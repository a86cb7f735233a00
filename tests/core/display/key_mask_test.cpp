// The key colour's pixels of the frame on show, found on the values the file
// stores: 5-6-5 words in a 16-bit set, palette indices in a paletted one.

#include <gtest/gtest.h>

#include "core/viewer/viewer_commands_fixture.h"
#include "display/key_mask.h"

namespace noxa {
namespace {

using test::Bytes;
using test::Viewer;
using test::Words;

constexpr std::uint16_t kMagenta = 0xF81F;

TEST(KeyMask, SixteenBitSetsHideExactlyTheKeyWordOfTheFrameOnShow) {
  Viewer viewer(32);
  // Neighbouring words of the key (one bit off) stay; the second frame has
  // the key elsewhere.
  viewer.Open("walk.tgp", test::MakeTgp({{0, 3, 2, Words({kMagenta, 0xF81E, 0x0000, 0xF83F, kMagenta, 0x1234})},
                                         {0, 2, 2, Words({0x0001, 0x0002, kMagenta, 0x0004})}}));
  ASSERT_EQ(viewer.state.fileOpen, 1);
  const ViewLook look{.keyTransparent = true};
  const std::uint8_t* pixels = viewer.state.pixelBuffer.get();
  const Bytes shownBefore(pixels, pixels + 3 * 2 * 4);
  KeyMask mask = MakeKeyMask(viewer.state, look);
  EXPECT_EQ(mask.width, 3);
  EXPECT_EQ(mask.height, 2);
  EXPECT_EQ(mask.hidden, (std::vector<std::uint8_t>{1, 0, 0, 0, 1, 0}));
  EXPECT_TRUE(mask.any);
  EXPECT_EQ(Bytes(pixels, pixels + 3 * 2 * 4), shownBefore) << "the pixels on show stay as they are";

  OnNextFrame(viewer.state, viewer.ui);
  EXPECT_EQ(MakeKeyMask(viewer.state, look).hidden, (std::vector<std::uint8_t>{0, 0, 1, 0}));
  const ViewLook black{.keyTransparent = true, .wordKey = 0x0000};
  mask = MakeKeyMask(viewer.state, black);
  EXPECT_FALSE(mask.any);
  EXPECT_EQ(mask.hidden, (std::vector<std::uint8_t>(4, 0)));
}

TEST(KeyMask, PalettedSetsHideOnlyTheKeyIndexWhereTwoEntriesShareItsColour) {
  Viewer viewer(32);
  Palette palette{};
  for (int channel = 0; channel < 3; ++channel) {
    palette[3 * 1 + channel] = 63;  // entries 1 and 2: both white
    palette[3 * 2 + channel] = 63;
  }
  // (count, index) pairs: 2 of index 1, 1 of index 2, 1 of index 0.
  viewer.Open("gem.taf", test::MakeTaf(kVideo8, {{1, 2, 2, Bytes{2, 1, 1, 2, 1, 0}}}, &palette));
  ASSERT_EQ(viewer.state.fileOpen, 1);
  const Bytes shownWhite(viewer.state.pixelBuffer.get(), viewer.state.pixelBuffer.get() + 12);
  EXPECT_EQ(std::vector<std::uint8_t>(shownWhite.begin() + 4, shownWhite.begin() + 8),
            std::vector<std::uint8_t>(shownWhite.begin() + 8, shownWhite.begin() + 12))
      << "indices 1 and 2 look the same on screen";

  EXPECT_EQ(MakeKeyMask(viewer.state, {.keyTransparent = true, .indexKey = 1}).hidden,
            (std::vector<std::uint8_t>{1, 1, 0, 0}));
  EXPECT_EQ(MakeKeyMask(viewer.state, {.keyTransparent = true, .indexKey = 2}).hidden,
            (std::vector<std::uint8_t>{0, 0, 1, 0}));
  // The default index 0; the word key means nothing to a paletted set.
  EXPECT_EQ(MakeKeyMask(viewer.state, {.keyTransparent = true, .wordKey = 1}).hidden,
            (std::vector<std::uint8_t>{0, 0, 0, 1}));
}

TEST(KeyMask, NothingIsHiddenWithoutAFrameOnShowOrADecoder) {
  Viewer viewer(32);
  EXPECT_TRUE(MakeKeyMask(viewer.state, {.keyTransparent = true}).hidden.empty()) << "no file";
  viewer.Open("odd.taf", test::MakeTaf(7, {{0, 2, 1, Words({kMagenta, kMagenta})}}));
  ASSERT_EQ(viewer.state.fileOpen, 1);
  EXPECT_TRUE(MakeKeyMask(viewer.state, {.keyTransparent = true}).hidden.empty()) << "VIDEO 7";
  viewer.Open("one.tbf", test::MakeTbf({0, 2, 1, Words({0x0001, kMagenta})}));
  EXPECT_EQ(MakeKeyMask(viewer.state, {.keyTransparent = true}).hidden, (std::vector<std::uint8_t>{0, 1}));
  viewer.state.fileOpen = 0;
  EXPECT_TRUE(MakeKeyMask(viewer.state, {.keyTransparent = true}).hidden.empty()) << "file closed";
}

// A paint asks for the mask every time; the file is read again only when the
// frame on show or the key changed, or after Forget.
TEST(KeyMaskCache, DecodesAgainOnlyForAnotherFrameOrKeyOrAfterForget) {
  Viewer viewer(32);
  viewer.Open("walk.tgp", test::MakeTgp({{0, 2, 1, Words({kMagenta, 1})}, {0, 2, 1, Words({2, kMagenta})}}));
  ASSERT_EQ(viewer.state.fileOpen, 1);
  KeyMaskCache cache;
  const ViewLook look{.keyTransparent = true};
  FileStream& file = *viewer.state.file;
  const auto readsFile = [&](const ViewLook& asked, std::vector<std::uint8_t> expected) {
    file.Seek(0);
    EXPECT_EQ(cache.For(viewer.state, asked).hidden, expected);
    return file.Tell() != 0;
  };
  EXPECT_TRUE(readsFile(look, {1, 0}));
  EXPECT_FALSE(readsFile(look, {1, 0}));
  OnNextFrame(viewer.state, viewer.ui);
  EXPECT_TRUE(readsFile(look, {0, 1}));
  EXPECT_FALSE(readsFile(look, {0, 1}));
  EXPECT_TRUE(readsFile({.keyTransparent = true, .wordKey = 2}, {1, 0}));
  cache.Forget();
  EXPECT_TRUE(readsFile({.keyTransparent = true, .wordKey = 2}, {1, 0}));
}

}  // namespace
}  // namespace noxa
