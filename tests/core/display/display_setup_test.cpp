/*
 * Tests the display set-up against a fake platform, driver and surfaces that write each call to a
 * shared log. SetUpRun bundles that log, a scripted fake platform, a recorder of shown messages
 * and a fresh ViewerState, and Run calls SetUpDisplay with the main frame window. Two
 * parameterised suites check which screen depths are accepted, with the info text each gives, and
 * that each failing step shows exactly one message and stops there. The last test checks the mode
 * the fakes build for each depth.
 */
#include <gtest/gtest.h>

#include "display/display_setup.h"
#include "display/screen_mode.h"
#include "support/display_fakes.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

using display_fakes::FakeClipper;
using display_fakes::FakeDisplayDriver;
using display_fakes::FakeDisplayPlatform;
using display_fakes::FakePrimarySurface;
using display_fakes::Log;
using display_fakes::MessageRecorder;

constexpr const char* kDepthMessage =
    "Error! Can work only in 16bit color mode.\nSet 800x600 res with 16bit color mode & try again!\n";

// Only the address matters: it gives a distinct non-null WindowHandle, so the tests can check that
// this exact window reached the state, the driver and the clipper.
int frameWindow;  // its address stands for the main frame window
const WindowHandle kFrame = &frameWindow;

// platform is declared after log, so log is already built when platform is initialised with a
// reference to it.
struct SetUpRun {
  Log log;
  FakeDisplayPlatform platform{log};
  MessageRecorder ui;
  ViewerState state;
  bool Run() { return SetUpDisplay(state, platform, ui, kFrame); }
};

// Expected outcome for one screen depth: whether set-up succeeds, the bitsPerPixel it stores and
// the whole DDraw info text. A refused depth stores 0 and an empty text.
struct DepthCase {
  int screenDepth;
  bool accepted;
  std::uint32_t bitsPerPixel;
  const char* infoText;
};

// Lets gtest name a case by its depth in failure output.
void PrintTo(const DepthCase& c, std::ostream* os) { *os << "depth " << c.screenDepth; }

class SetUpAtScreenDepth : public ::testing::TestWithParam<DepthCase> {};

// Depths 8 and 15 are refused. Depth 24 is expected to come out exactly like 32: 32 bits per pixel
// with the same masks.
TEST_P(SetUpAtScreenDepth, RefusesFifteenBitsOrLessAndDescribesTheRest) {
  const DepthCase& c = GetParam();
  SetUpRun setUp;
  // The fake driver reports this mode, and DisplayModeForScreen fills in the masks for the depth,
  // as the last test shows.
  setUp.platform.script.mode = DisplayModeForScreen(1024, 768, c.screenDepth);

  EXPECT_EQ(setUp.Run(), c.accepted);

  // These are expected for refused depths too, so the size is stored even when the depth check
  // fails.
  EXPECT_EQ(setUp.state.screenWidth, 1024);
  EXPECT_EQ(setUp.state.screenHeight, 768);
  EXPECT_EQ(setUp.state.bitsPerPixel, c.bitsPerPixel);
  EXPECT_EQ(setUp.state.ddrawInfoText, c.infoText);
  // An accepted depth shows no message, writes the no-file text and keeps the primary surface. A
  // refused one shows only the depth message, captioned NOXA with no icon, and goes no further.
  if (c.accepted) {
    EXPECT_TRUE(setUp.ui.messages.empty());
    EXPECT_EQ(setUp.state.fileInfoText, "No opend files!");
    EXPECT_NE(setUp.state.primarySurface, nullptr);
  } else {
    ASSERT_EQ(setUp.ui.messages.size(), 1u);
    EXPECT_EQ(setUp.ui.messages[0].text, kDepthMessage);
    EXPECT_EQ(setUp.ui.messages[0].caption, "NOXA");
    EXPECT_EQ(setUp.ui.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(setUp.state.fileInfoText, "");
    EXPECT_EQ(setUp.state.primarySurface, nullptr);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Depths, SetUpAtScreenDepth,
    ::testing::Values(
        DepthCase{8, false, 0, ""}, DepthCase{15, false, 0, ""},
        DepthCase{16, true, 16, "-====== DDraw Info ======-\nWidth:1024\nHeight:768\nR:f800 G:7e0 B:1f A:0\nBitperpix:16"},
        DepthCase{24, true, 32,
                  "-====== DDraw Info ======-\nWidth:1024\nHeight:768\nR:ff0000 G:ff00 B:ff A:0\nBitperpix:32"},
        DepthCase{32, true, 32,
                  "-====== DDraw Info ======-\nWidth:1024\nHeight:768\nR:ff0000 G:ff00 B:ff A:0\nBitperpix:32"}),
    [](const auto& info) { return std::to_string(info.param.screenDepth) + "Bits"; });
// clang-format on

TEST(SetUpDisplay, SucceedsInOrderAndBindsTheClipperToTheMainFrame) {
  SetUpRun setUp;
  ASSERT_TRUE(setUp.Run());
  // The whole successful sequence in order: make the driver, bind it to the window, read the mode,
  // make the primary surface and the clipper, then set the clipper on the primary.
  EXPECT_EQ(setUp.log, (Log{"platform.CreateDriver", "driver.AttachToWindow", "driver.ReadDisplayMode",
                            "driver.CreatePrimarySurface", "driver.CreateClipper", "primary.SetClipper"}));
  EXPECT_EQ(setUp.state.mainFrameWindow, kFrame);
  // The fakes record the window and clipper they were handed. The casts reach those records, so
  // the test can check that the driver and the clipper both got the main frame.
  EXPECT_EQ(static_cast<FakeDisplayDriver&>(*setUp.state.directDraw).cooperativeWindow, kFrame);
  auto& clipper = static_cast<FakeClipper&>(*setUp.state.clipper);
  EXPECT_EQ(clipper.window, kFrame);
  EXPECT_EQ(static_cast<FakePrimarySurface&>(*setUp.state.primarySurface).attachedClipper, &clipper);
  // Set-up makes neither the background nor the image surface; both are left for later.
  EXPECT_EQ(setUp.state.backgroundSurface, nullptr);
  EXPECT_EQ(setUp.state.imageSurface, nullptr);
}

TEST(SetUpDisplay, InfoTextShowsAnAlphaMaskInLowerCaseHex) {
  // The alpha mask is printed like the colour masks, in lower-case hex with no 0x prefix.
  DisplayMode mode{1280, 1024, 32, 0xff0000, 0xff00, 0xff, 0xff000000};
  EXPECT_EQ(FormatDisplayInfo(mode),
            "-====== DDraw Info ======-\nWidth:1280\nHeight:1024\nR:ff0000 G:ff00 B:ff A:ff000000\nBitperpix:32");
}

// breakStep makes one step of the fake fail before Run. lastCall is the last logged call: the
// failing step itself, or the call before it for steps that log nothing of their own, such as the
// depth check and the clipper's window.
struct FailureCase {
  const char* name;
  void (*breakStep)(FakeDisplayPlatform&);
  const char* text;
  const char* caption;
  MessageIcon icon;
  const char* lastCall;
  bool fileInfoWritten;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SetUpFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SetUpFailure, ShowsItsOneMessageAndStops) {
  const FailureCase& c = GetParam();
  SetUpRun setUp;
  c.breakStep(setUp.platform);

  EXPECT_FALSE(setUp.Run());

  ASSERT_EQ(setUp.ui.messages.size(), 1u);
  EXPECT_EQ(setUp.ui.messages[0].text, c.text);
  EXPECT_EQ(setUp.ui.messages[0].caption, c.caption);
  EXPECT_EQ(setUp.ui.messages[0].icon, c.icon);
  // Keeps back() from reading an empty log; in every case at least the platform call is logged.
  ASSERT_FALSE(setUp.log.empty());
  EXPECT_EQ(setUp.log.back(), c.lastCall);
  // The three steps up to the mode read, and the depth check, fail before the no-file text is
  // written. The primary surface and every later step fail after it.
  EXPECT_EQ(setUp.state.fileInfoText, c.fileInfoWritten ? "No opend files!" : "");
  // The window is stored in every failure case, even when the driver could not be made.
  EXPECT_EQ(setUp.state.mainFrameWindow, kFrame);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Steps, SetUpFailure,
    ::testing::Values(
        FailureCase{"CreateDriver", [](FakeDisplayPlatform& p) { p.failCreate = true; },
                    "Error! Can`t Create DDraw!", "DDraw Error!", MessageIcon::Stop, "platform.CreateDriver", false},
        FailureCase{"AttachToWindow", [](FakeDisplayPlatform& p) { p.script.failAttachToWindow = true; },
                    "Error! Can`t Set Cooperative Level!", "DDraw Error!", MessageIcon::Stop,
                    "driver.AttachToWindow", false},
        FailureCase{"DisplayMode", [](FakeDisplayPlatform& p) { p.script.failReadDisplayMode = true; },
                    "Error! Can`t Get Display Mode!", "DDraw Error!", MessageIcon::Stop, "driver.ReadDisplayMode",
                    false},
        FailureCase{"Depth", [](FakeDisplayPlatform& p) { p.script.mode.bitsPerPixel = 8; }, kDepthMessage, "NOXA",
                    MessageIcon::None, "driver.ReadDisplayMode", false},
        FailureCase{"PrimarySurface", [](FakeDisplayPlatform& p) { p.script.failPrimary = true; },
                    "Error! Can`t create primary surface!", "NOXA", MessageIcon::None, "driver.CreatePrimarySurface",
                    true},
        FailureCase{"Clipper", [](FakeDisplayPlatform& p) { p.script.failClipper = true; },
                    "Error! Can`t creat clipper!", "NOXA", MessageIcon::None, "driver.CreateClipper", true},
        FailureCase{"SetWindow", [](FakeDisplayPlatform& p) { p.script.failSetWindow = true; },
                    "Error! Can`t SetHWnd()", "NOXA", MessageIcon::None, "driver.CreateClipper", true},
        FailureCase{"SetClipper", [](FakeDisplayPlatform& p) { p.script.failSetClipper = true; },
                    "Error! Can`t Set Clipper!", "NOXA", MessageIcon::None, "primary.SetClipper", true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(DisplayModeForScreen, DepthTable) {
  // Depths 8 and 15 give no masks. Depth 16 gives a 16-bit mode with red, green and blue masks.
  // Depths 24 and 32 both give a 32-bit mode with the same masks.
  struct Row {
    int depth;
    DisplayMode mode;
  };
  const Row rows[] = {
      {8, {640, 480, 8, 0, 0, 0, 0}},
      {15, {640, 480, 15, 0, 0, 0, 0}},
      {16, {640, 480, 16, 0xf800, 0x7e0, 0x1f, 0}},
      {24, {640, 480, 32, 0xff0000, 0xff00, 0xff, 0}},
      {32, {640, 480, 32, 0xff0000, 0xff00, 0xff, 0}},
  };
  for (const Row& row : rows) {
    const DisplayMode mode = DisplayModeForScreen(640, 480, row.depth);
    // The modes are compared through their info text, so width, height, depth and all four masks
    // must agree.
    EXPECT_EQ(FormatDisplayInfo(mode), FormatDisplayInfo(row.mode)) << "depth " << row.depth;
  }
}

}  // namespace
}  // namespace noxa
