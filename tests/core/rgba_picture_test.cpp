// Frames in RGBA, as the page shows and the encoders take them: the pixels
// of DecodeToTrueColour, and the key clear exactly where the viewer's mask
// hides it.

#include <gtest/gtest.h>

#include "core/viewer_commands_fixture.h"
#include "display/key_mask.h"
#include "format/key_colour.h"
#include "format/open_container.h"
#include "format/rgba_picture.h"
#include "format/true_colour_picture.h"

namespace noxa {
namespace {

using test::Bytes;
using test::Words;

struct KeyCase {
  const char* name;
  Bytes file;
};

// Where two palette entries share a colour, and where neighbours of the key
// word differ from it by one bit.
std::vector<KeyCase> KeyCases() {
  Palette twins{};  // every entry black, the key's (0) and 7 among them, but 1, red
  twins[3 * 1] = 63;
  return {
      {"walk.tgp", test::MakeTgp({{0, 3, 2, Words({kDefaultWordKey, 0xF81E, 0x0000, 0xF83F, kDefaultWordKey, 0x1})}})},
      {"gem.taf", test::MakeTaf(kVideo8, {{1, 2, 2, Bytes{1, 0, 2, 7, 1, 1}}}, &twins)},
  };
}

TEST(RgbaPicture, PixelsAreTrueColourAndTheKeyIsClearWhereTheViewerHidesIt) {
  for (const KeyCase& c : KeyCases()) {
    SCOPED_TRACE(c.name);
    test::Viewer viewer(32);
    viewer.Open(c.name, c.file);
    ASSERT_EQ(viewer.state.fileOpen, 1);
    const KeyMask mask = MakeKeyMask(viewer.state, {.keyTransparent = true});

    OpenedContainer opened = OpenContainer(FileStream::FromBytes(c.file));
    const FrameEntry row = FrameOf(opened.set, 0);
    const auto keyed = DecodeToRgba(*opened.file, opened.set, row, DefaultKey(opened.set.video));
    const auto plain = DecodeToRgba(*opened.file, opened.set, row);
    const auto truth = DecodeToTrueColour(*opened.file, opened.set, row);
    ASSERT_TRUE(keyed && plain && truth);
    ASSERT_EQ(keyed->rgba.size(), mask.hidden.size() * 4);
    for (std::size_t i = 0; i < mask.hidden.size(); ++i) {
      for (int channel = 0; channel < 3; ++channel) {
        EXPECT_EQ(keyed->rgba[4 * i + channel], truth->rgb[3 * i + channel]) << "pixel " << i;
      }
      EXPECT_EQ(keyed->rgba[4 * i + 3], mask.hidden[i] ? 0 : 255) << "pixel " << i;
      EXPECT_EQ(plain->rgba[4 * i + 3], 255) << "pixel " << i;
    }
    EXPECT_TRUE(mask.any);
  }
}

TEST(RgbaPicture, ClearColourMatchesAtTheFilesPrecisionAndKeepsTheColour) {
  // Magenta as the files store it widens to (255, 3, 255); #ff00ff finds it,
  // a colour one 5-6-5 step away does not.
  RgbaPicture picture{3, 1, {}};
  picture.rgba = {255, 3, 255, 255, 255, 4, 255, 255, 247, 0, 255, 255};
  ClearColour(picture, {255, 0, 255});
  EXPECT_EQ(std::vector<std::uint8_t>(picture.rgba.begin(), picture.rgba.end()),
            (std::vector<std::uint8_t>{255, 3, 255, 0, 255, 4, 255, 255, 247, 0, 255, 255}));
}

TEST(RgbaPicture, RefusesWhatTheOtherDecodesRefuse) {
  for (const FrameEntry& row : {FrameEntry{.width = 16384, .height = 16384, .dataOffset = 16},
                                FrameEntry{.width = -2, .height = 4, .dataOffset = 16}}) {
    const Bytes file = test::MakeTbf({0, 1, 1, Words({0x1234})});
    OpenedContainer opened = OpenContainer(FileStream::FromBytes(file));
    EXPECT_FALSE(DecodeToRgba(*opened.file, opened.set, row)) << row.width << " x " << row.height;
  }
}

}  // namespace
}  // namespace noxa
