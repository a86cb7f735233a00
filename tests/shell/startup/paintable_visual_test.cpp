// The visual the program asks Qt for on an X display it could not paint.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup/paintable_visual.h"

namespace noxa::shell {
namespace {

using enum VisualClass;

// The visuals an 8-bit Xvfb screen offers, ids as it numbers them.
const std::vector<VisualInfo> kEightBitScreen = {
    {.id = 0x21, .visualClass = kPseudoColor, .depth = 8}, {.id = 0x22, .visualClass = kStaticGray, .depth = 8},
    {.id = 0x23, .visualClass = kGrayScale, .depth = 8},   {.id = 0x24, .visualClass = kStaticColor, .depth = 8},
    {.id = 0x25, .visualClass = kTrueColor, .depth = 8},   {.id = 0x26, .visualClass = kDirectColor, .depth = 8},
};

// The three calls narrow the screen step by step. On the full list the 8-bit GrayScale 0x23 wins.
// With that one removed, the 8-bit TrueColor 0x25 is chosen over a GrayScale of depth 16, which
// does not count. With the PseudoColor alone there is nothing to choose.
TEST(PaintableVisual, APseudoColorDefaultGivesWayToGrayScaleThenTrueColorOfItsDepth) {
  const VisualInfo pseudo{.id = 0x21, .visualClass = kPseudoColor, .depth = 8};
  EXPECT_EQ(PaintableVisual(pseudo, kEightBitScreen), 0x23u);
  // Keeps the PseudoColor 0x21 and the TrueColor 0x25, and adds a GrayScale whose depth differs
  // from the default's 8 bits.
  const std::vector<VisualInfo> noGray = {
      kEightBitScreen[0], kEightBitScreen[4], {.id = 0x30, .visualClass = kGrayScale, .depth = 16}};
  EXPECT_EQ(PaintableVisual(pseudo, noGray), 0x25u);
  EXPECT_EQ(PaintableVisual(pseudo, std::vector<VisualInfo>{kEightBitScreen[0]}), std::nullopt);
}

TEST(PaintableVisual, APaintableDefaultIsKept) {
  // For each of these classes at depth 8, nullopt means the default stays. This holds even though
  // id 0x40 is not among the screen's visuals.
  for (VisualClass kind : {kTrueColor, kGrayScale, kStaticGray, kDirectColor}) {
    EXPECT_EQ(PaintableVisual({.id = 0x40, .visualClass = kind, .depth = 8}, kEightBitScreen), std::nullopt);
  }
}

// Arguments come back only when an X display is set, no Qt platform is chosen, the command line
// names no visual, and the screen's visuals were read. Each empty result below takes away one of
// these.
TEST(PaintableVisual, ArgumentsOnlyForAnUnpaintableXScreenWhenNoVisualIsNamed) {
  const ScreenVisuals eightBit{.defaultVisual = kEightBitScreen[0], .visuals = kEightBitScreen};
  // Writable arrays because argv entries are non-const char*. "0x23" names the screen's GrayScale
  // visual.
  char program[] = "noxa", option[] = "-visual", id[] = "0x23";
  char* plain[] = {program};
  const DisplayEnvironment x{.display = ":99"};
  EXPECT_EQ(PaintableVisualArguments(x, 1, plain, eightBit), (std::vector<std::string>{"-visual", "0x23"}));
  char* named[] = {program, option, id};
  EXPECT_TRUE(PaintableVisualArguments(x, 3, named, eightBit).empty());
  EXPECT_TRUE(PaintableVisualArguments({.qpaPlatform = "offscreen", .display = ":99"}, 1, plain, eightBit).empty());
  // An empty display string counts as no X display.
  EXPECT_TRUE(PaintableVisualArguments({.display = ""}, 1, plain, eightBit).empty());
  EXPECT_TRUE(PaintableVisualArguments(x, 1, plain, std::nullopt).empty());
}

// Only a GrayScale visual the arguments name needs its colormap filled.
TEST(PaintableVisual, GrayScaleVisualNamedByTheArguments) {
  // The default visual is the PseudoColor one; only the named id decides the result.
  const ScreenVisuals eightBit{.defaultVisual = kEightBitScreen[0], .visuals = kEightBitScreen};
  using Arguments = std::vector<std::string>;
  EXPECT_EQ(GrayScaleVisualNamed(Arguments{"-visual", "0x23"}, eightBit), 0x23u);
  EXPECT_EQ(GrayScaleVisualNamed(Arguments{"-visual", "0x25"}, eightBit), std::nullopt);  // TrueColor
  EXPECT_EQ(GrayScaleVisualNamed(Arguments{}, eightBit), std::nullopt);
  // Without the screen's visuals, not even a GrayScale id can be matched.
  EXPECT_EQ(GrayScaleVisualNamed(Arguments{"-visual", "0x23"}, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace noxa::shell
