/*
 * Tests the painting of the view: where the frame lands on screen, what the backdrop covers, and
 * the order of blits and text on each paint. RecordingCanvas stands in for the window's drawing
 * calls and writes each as text to the same Log the fake primary and LoggedSurface write to, so
 * one log shows a whole paint in order. PaintFixture gives an 800x600 16-bit screen with a fake
 * primary, and a canvas whose client corner is at 100,50 on screen. ShowFrame adds an open frame
 * with its image surface and a screen-sized background. ViewZoom, ViewLook and KeyMask are passed
 * to PaintView only where a test needs them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/view_painting.h"
#include "support/display_fakes.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

using display_fakes::FakePrimarySurface;
using display_fakes::Log;
using display_fakes::LoggedSurface;

struct DestinationCase {
  Point origin;
  int width, height;
  Rect expected;
};

// A frame is drawn 1.5 times as large when either side is at most 150, so 150x400 becomes 225x600.
// At 151x151 it keeps its own size. The far corner is the origin plus the scaled size, converted
// to int.
TEST(ImageDestination, EnlargesByOneHalfWhenEitherSideIsAtMost150) {
  const DestinationCase cases[] = {
      {{0, 0}, 150, 400, {0, 0, 225, 600}},
      {{0, 0}, 400, 100, {0, 0, 600, 150}},
      {{0, 0}, 151, 151, {0, 0, 151, 151}},
      {{0, 0}, 150, 150, {0, 0, 225, 225}},
      {{30, 40}, 400, 300, {30, 40, 430, 340}},
      // The half is dropped: 10 + 151.5 truncates to 161, 151 wide.
      {{10, 20}, 101, 101, {10, 20, 161, 171}},
      // Left of the screen the truncation toward zero rounds up instead:
      // -200 + 151.5 = -48.5 becomes -48, 152 wide; the same for the height.
      {{-200, -300}, 101, 101, {-200, -300, -48, -148}},
      {{0, 0}, 0, 0, {0, 0, 0, 0}},
  };
  for (const DestinationCase& c : cases) {
    const Rect have = ImageDestination(c.origin, c.width, c.height);
    EXPECT_EQ(have, c.expected) << c.width << "x" << c.height << " at " << c.origin.x << "," << c.origin.y << ": have "
                                << have.left << "," << have.top << "," << have.right << "," << have.bottom;
  }
}

// Records the canvas calls as text, in order, into the shared log.
class RecordingCanvas : public ViewCanvas {
 public:
  // Writes a rectangle as left,top,right,bottom for the log.
  static std::string Corners(const Rect& a) {
    return std::to_string(a.left) + "," + std::to_string(a.top) + "," + std::to_string(a.right) + "," +
           std::to_string(a.bottom);
  }
  RecordingCanvas(Log& log, Point screenOrigin) : log_(log), origin_(screenOrigin) {}
  // Adds the fixed screen position of the client corner, so in the fixture client 0,0 is 100,50 on
  // screen.
  Point ClientToScreen(Point client) const override { return {client.x + origin_.x, client.y + origin_.y}; }
  Extent CurrentScreenSize() const override { return screen; }
  void SetTextColor(Rgb c) override {
    log_.push_back("colour " + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue));
  }
  void SetTransparentBackground() override { log_.push_back("transparent"); }
  void TextOut(int x, int y, std::string_view text) override {
    log_.push_back("text " + std::to_string(x) + "," + std::to_string(y) + " " + std::string(text));
  }
  void FillRect(const Rect& a, Rgb c) override {
    log_.push_back("fill " + Corners(a) + " " + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                   std::to_string(c.blue));
  }
  // Logs only the red part of each colour, which is enough to tell the two apart.
  void FillCheckerboard(const Rect& a, int side, Rgb first, Rgb second) override {
    log_.push_back("checkerboard " + Corners(a) + " " + std::to_string(side) + " " + std::to_string(first.red) + "/" +
                   std::to_string(second.red));
  }

  Extent screen;  // 0 x 0: not known

 private:
  Log& log_;
  Point origin_;
};

// The raw pointers look at surfaces owned by state, so tests can read their logs and blits after
// PaintView.
struct PaintFixture {
  Log log;
  ViewerState state;
  FakePrimarySurface* primary = nullptr;
  LoggedSurface* image = nullptr;
  LoggedSurface* background = nullptr;
  // Declared after log, which it keeps a reference to.
  RecordingCanvas canvas{log, {100, 50}};

  PaintFixture() {
    auto surface = std::make_unique<FakePrimarySurface>(log);
    primary = surface.get();
    state.primarySurface = std::move(surface);
    state.screenWidth = 800;
    state.screenHeight = 600;
    // 16 bits matches the two bytes per pixel that ShowFrame gives its surfaces.
    state.bitsPerPixel = 16;
  }
  // Sets the state of an open frame: fileOpen, the size, and fresh image and background surfaces.
  // A second call replaces both surfaces and the pointers to them.
  void ShowFrame(int width, int height) {
    state.fileOpen = 1;
    state.width = width;
    state.height = height;
    auto surface = std::make_unique<LoggedSurface>("image", log, width, height, 2);
    image = surface.get();
    state.imageSurface = std::move(surface);
    auto back = std::make_unique<LoggedSurface>("background", log, 800, 600, 2);
    background = back.get();
    state.backgroundSurface = std::move(back);
  }
};

// The status line is drawn twice, dark green at 1,2 and then bright green at 0,0. Before anything
// is open it shows frame 1 of 0 at size 0x0.
const Log kStatusAtStart = {"colour 0,128,0", "transparent", "text 1,2 Num:1 / 0 X:0 Y:0", "colour 0,255,0",
                            "text 0,0 Num:1 / 0 X:0 Y:0"};

// With nothing open, PaintView only asks whether the primary is lost and then draws the status
// line.
TEST(PaintView, AtStartDrawsOnlyTheStatusLine) {
  PaintFixture paint;
  PaintView(paint.state, paint.canvas);
  Log expected{"primary.IsLost"};
  expected.insert(expected.end(), kStatusAtStart.begin(), kStatusAtStart.end());
  EXPECT_EQ(paint.log, expected);
}

TEST(PaintView, OpenFrameIsBlittedOverTheBackgroundAtTheViewCorner) {
  PaintFixture paint;
  paint.ShowFrame(101, 200);
  // These show as Num:5 / 12, since the shown number is currentFrame plus one.
  paint.state.frames.numFrames = 12;
  paint.state.currentFrame = 4;

  PaintView(paint.state, paint.canvas);

  ASSERT_EQ(paint.primary->blits.size(), 2u);
  EXPECT_EQ(paint.primary->blits[0].surface, paint.background);
  // The background covers the 800x600 screen size from the client corner at 100,50.
  EXPECT_EQ(paint.primary->blits[0].destination, (Rect{100, 50, 900, 650}));
  EXPECT_EQ(paint.primary->blits[0].source, (Rect{0, 0, 800, 600}));
  EXPECT_EQ(paint.primary->blits[1].surface, paint.image);
  // 101 is at most 150, so the frame is enlarged: 101 * 1.5 = 151.5 truncates to 151, and 200 *
  // 1.5 = 300, giving 100+151 = 251 and 50+300 = 350.
  EXPECT_EQ(paint.primary->blits[1].destination, (Rect{100, 50, 251, 350}));
  EXPECT_EQ(paint.primary->blits[1].source, (Rect{0, 0, 101, 200}));
  // Painting only blits: the image is never locked, so never uploaded again.
  EXPECT_EQ(paint.log, (Log{"primary.IsLost", "primary.Blit", "primary.Blit", "colour 0,128,0", "transparent",
                            "text 1,2 Num:5 / 12 X:101 Y:200", "colour 0,255,0", "text 0,0 Num:5 / 12 X:101 Y:200"}));
}

TEST(PaintView, NothingIsBlittedWhileNoFileIsOpen) {
  PaintFixture paint;
  paint.ShowFrame(40, 30);
  paint.state.fileOpen = 0;
  // With fileOpen at 0 neither surface is blitted, yet the status line still shows the 40x30 size.
  PaintView(paint.state, paint.canvas);
  EXPECT_TRUE(paint.primary->blits.empty());
  EXPECT_EQ(paint.log.back(), "text 0,0 Num:1 / 0 X:40 Y:30");
}

TEST(PaintView, MissingImageSkipsBothBlitsAndMissingBackgroundOnlyItsOwn) {
  PaintFixture paint;
  paint.ShowFrame(40, 30);
  // Without an image neither blit happens; the background is never drawn on its own.
  paint.state.imageSurface.reset();
  PaintView(paint.state, paint.canvas);
  EXPECT_TRUE(paint.primary->blits.empty());

  paint.ShowFrame(40, 30);
  // Without a background the image is still blitted. 40x30 enlarged is 60x45, so it ends at
  // 160,95.
  paint.state.backgroundSurface.reset();
  PaintView(paint.state, paint.canvas);
  ASSERT_EQ(paint.primary->blits.size(), 1u);
  EXPECT_EQ(paint.primary->blits[0].surface, paint.image);
  EXPECT_EQ(paint.primary->blits[0].destination, (Rect{100, 50, 160, 95}));
}

// On a monitor larger than the one the display was set up on, the backdrop
// takes the size of the monitor the view is on now, from the view's corner;
// the background surface keeps the set-up's size and is stretched.
TEST(PaintView, BackdropFollowsTheMonitorTheViewIsOn) {
  PaintFixture paint;
  paint.ShowFrame(40, 30);
  paint.canvas.screen = {1920, 1080};
  PaintView(paint.state, paint.canvas);
  ASSERT_EQ(paint.primary->blits.size(), 2u);
  // 100 + 1920 = 2020 and 50 + 1080 = 1130, while the source stays the 800x600 surface.
  EXPECT_EQ(paint.primary->blits[0].destination, (Rect{100, 50, 2020, 1130}));
  EXPECT_EQ(paint.primary->blits[0].source, (Rect{0, 0, 800, 600}));
  // With the default look, the backdrop area is the whole monitor from the client's 0,0.
  EXPECT_EQ(BackdropArea(paint.state, {}, paint.canvas.screen), (Rect{0, 0, 1920, 1080}));

  ViewLook colour;
  colour.backdrop = ViewBackdrop::Colour;
  paint.log.clear();
  PaintView(paint.state, paint.canvas, {}, colour);
  // A colour backdrop fills the same monitor-sized area, in client units, as the second logged
  // call. The default colour is black.
  EXPECT_EQ(paint.log[1], "fill 0,0,1920,1080 0,0,0");
}

// On a scaled screen the frame goes to the screen in device pixels from the
// view's corner, whole device pixels a frame pixel; the backdrop and the
// texts stay in the view's units.
TEST(PaintView, ScaledScreenBlitsTheFrameInWholeDevicePixels) {
  PaintFixture paint;
  paint.ShowFrame(101, 40);
  ViewZoom zoom;
  zoom.scale = 1.5;
  zoom.viewWidth = 640;
  zoom.viewHeight = 480;
  PaintView(paint.state, paint.canvas, zoom);
  ASSERT_EQ(paint.primary->blits.size(), 2u);
  // The backdrop's blit is the same as without a scale.
  EXPECT_EQ(paint.primary->blits[0].destination, (Rect{100, 50, 900, 650}));
  // The frame goes to device 0,0 rather than the 100,50 corner, at two device pixels a frame
  // pixel: 101x40 becomes 202x80.
  EXPECT_EQ(paint.primary->blits[1].destination, (Rect{0, 0, 202, 80}));
  EXPECT_EQ(paint.primary->blits[1].source, (Rect{0, 0, 101, 40}));
  EXPECT_EQ(paint.log[2], "primary.BlitDevicePixels");
  // The status line is still drawn at 0,0 in view units.
  EXPECT_EQ(paint.log.back(), "text 0,0 Num:1 / 0 X:101 Y:40");
}

// What a paint covers before anything else: the screen-sized backdrop, and
// only while a frame is shown over it.
TEST(BackdropArea, IsTheScreenSizedBackdropBehindAFrameOnShow) {
  struct Case {
    const char* what;
    void (*change)(ViewerState&, ViewLook&);
    Rect expected;
  };
  // Only a shown frame gets a backdrop area. A missing background surface removes it for the
  // default black backdrop, but not for a checkerboard or a colour, which are drawn without that
  // surface.
  const Case cases[] = {
      {"a frame over the background", [](ViewerState&, ViewLook&) {}, {0, 0, 800, 600}},
      {"no file open", [](ViewerState& s, ViewLook&) { s.fileOpen = 0; }, {}},
      {"no image surface", [](ViewerState& s, ViewLook&) { s.imageSurface.reset(); }, {}},
      {"no background surface", [](ViewerState& s, ViewLook&) { s.backgroundSurface.reset(); }, {}},
      {"a checkerboard without a background surface",
       [](ViewerState& s, ViewLook& l) {
         s.backgroundSurface.reset();
         l.backdrop = ViewBackdrop::Checkerboard;
       },
       {0, 0, 800, 600}},
      {"a colour without a background surface",
       [](ViewerState& s, ViewLook& l) {
         s.backgroundSurface.reset();
         l.backdrop = ViewBackdrop::Colour;
       },
       {0, 0, 800, 600}},
  };
  for (const Case& c : cases) {
    PaintFixture paint;
    paint.ShowFrame(40, 30);
    ViewLook look;
    c.change(paint.state, look);
    EXPECT_EQ(BackdropArea(paint.state, look), c.expected) << c.what;
  }
}

TEST(PaintView, SavingNoticeComesBeforeTheStatusLine) {
  PaintFixture paint;
  paint.state.savingFlag = 1;
  paint.state.savingText = "Saving files! Wait a little ...";
  PaintView(paint.state, paint.canvas);
  // The saving notice comes first, in cyan: a dark copy at 21,22, then a bright one at 20,20.
  Log expected{"primary.IsLost",   "colour 0,128,128",
               "transparent",      "text 21,22 Saving files! Wait a little ...",
               "colour 0,255,255", "text 20,20 Saving files! Wait a little ..."};
  expected.insert(expected.end(), kStatusAtStart.begin(), kStatusAtStart.end());
  EXPECT_EQ(paint.log, expected);
}

TEST(PaintView, LostSurfacesAreRestoredAndRefilledBeforeTheBlits) {
  PaintFixture paint;
  paint.ShowFrame(2, 1);
  // 2x1 at 2 bytes per pixel is 4 bytes.
  paint.state.pixelBuffer = AllocatePixelBuffer(4);
  paint.state.pixelBuffer[0] = 0x5A;
  paint.primary->lost = true;
  paint.image->MarkLost();

  PaintView(paint.state, paint.canvas);

  const Log head(paint.log.begin(), paint.log.begin() + 9);
  // The primary is restored, the background, which is not lost, is only asked, and the lost image
  // is restored and refilled under one lock, all before either blit.
  EXPECT_EQ(head, (Log{"primary.IsLost", "primary.Restore", "background.IsLost", "image.IsLost", "image.Restore",
                       "image.Lock", "image.Unlock", "primary.Blit", "primary.Blit"}));
  // The refilled image holds the pixel buffer's first byte.
  EXPECT_EQ(paint.image->Row(0)[0], 0x5A);
}

TEST(PaintView, StatusLineNumberAtTheTopOfTheRangeDoesNotOverflow) {
  PaintFixture paint;
  paint.state.currentFrame = 2147483647;
  PaintView(paint.state, paint.canvas);
  // The shown number is currentFrame plus one, here 2147483648, one past the largest int, so it is
  // worked out in a wider type.
  EXPECT_EQ(paint.log.back(), "text 0,0 Num:2147483648 / 0 X:0 Y:0");
}

// Another backdrop is filled in the client area the black background would
// cover, before the frame; with the key on, the frame goes through the mask
// that fits it, and a mask of another size is not used.
TEST(PaintView, LookPutsItsBackdropAndTheKeyMaskInTheBlits) {
  struct Case {
    ViewLook look;
    int maskWidth;
    Log expected;
  };
  // Designated initialisers leave the other ViewLook fields at their defaults.
  ViewLook checker{.backdrop = ViewBackdrop::Checkerboard};
  ViewLook teal{.backdrop = ViewBackdrop::Colour, .colour = {0, 90, 120}};
  ViewLook keyed{.keyTransparent = true};
  ViewLook keyedOnChecker{.backdrop = ViewBackdrop::Checkerboard, .keyTransparent = true};
  const Case cases[] = {
      {checker, 2, {"primary.IsLost", "checkerboard 0,0,800,600 8 204/153", "primary.Blit"}},
      {teal, 2, {"primary.IsLost", "fill 0,0,800,600 0,90,120", "primary.Blit"}},
      {keyed, 2, {"primary.IsLost", "primary.Blit", "primary.BlitMasked"}},
      {keyedOnChecker, 2, {"primary.IsLost", "checkerboard 0,0,800,600 8 204/153", "primary.BlitMasked"}},
      {keyed, 3, {"primary.IsLost", "primary.Blit", "primary.Blit"}},
  };
  for (const Case& c : cases) {
    PaintFixture paint;
    paint.ShowFrame(2, 2);
    paint.log.clear();
    // A mask with one hidden byte a pixel, 2 or 3 wide by 2 high; only the 2-wide one fits the 2x2
    // frame.
    const KeyMask mask{c.maskWidth, 2, std::vector<std::uint8_t>(std::size_t(c.maskWidth) * 2, 0), true};
    // The case's look with the status line turned off, so the log ends at the last blit.
    const ViewLook look = {.backdrop = c.look.backdrop,
                           .colour = c.look.colour,
                           .keyTransparent = c.look.keyTransparent,
                           .statusLine = false};
    PaintView(paint.state, paint.canvas, {}, look, &mask);
    EXPECT_EQ(paint.log, c.expected) << c.expected[1] << " mask " << c.maskWidth;
    const auto& last = paint.primary->blits.back();
    EXPECT_EQ(last.surface, paint.image);
    // 2x2 enlarged by 1.5 is 3x3, from 100,50.
    EXPECT_EQ(last.destination, (Rect{100, 50, 103, 53}));
    if (paint.log.back() == "primary.BlitMasked") {
      // Only a masked blit carries the mask's hidden bytes.
      EXPECT_EQ(last.hidden, mask.hidden);
    }
  }
}

TEST(PaintView, StatusLineLeftOutLeavesTheSavingNotice) {
  PaintFixture paint;
  paint.state.savingFlag = 1;
  paint.state.savingText = "Saving";
  // With the status line turned off, only the saving notice is drawn.
  PaintView(paint.state, paint.canvas, {}, ViewLook{.statusLine = false});
  EXPECT_EQ(paint.log, (Log{"primary.IsLost", "colour 0,128,128", "transparent", "text 21,22 Saving",
                            "colour 0,255,255", "text 20,20 Saving"}));
}

// Over the black backdrop (a black colour is the same) the status line is
// the two copies it always was; over any other it is first outlined in black
// one pixel around, so that green and light backdrops leave it readable.
TEST(PaintView, StatusLineIsOutlinedOnAnyBackdropButBlack) {
  // The outline is the text in black at each of the eight one-pixel offsets around 0,0, drawn
  // before the usual two copies.
  const Log outline = {"colour 0,0,0",
                       "transparent",
                       "text -1,-1 Num:1 / 0 X:0 Y:0",
                       "text 0,-1 Num:1 / 0 X:0 Y:0",
                       "text 1,-1 Num:1 / 0 X:0 Y:0",
                       "text -1,0 Num:1 / 0 X:0 Y:0",
                       "text 1,0 Num:1 / 0 X:0 Y:0",
                       "text -1,1 Num:1 / 0 X:0 Y:0",
                       "text 0,1 Num:1 / 0 X:0 Y:0",
                       "text 1,1 Num:1 / 0 X:0 Y:0"};
  struct Case {
    const char* what;
    ViewLook look;
    bool outlined;
  };
  const Case cases[] = {
      {"black", {}, false},
      {"a black colour", {.backdrop = ViewBackdrop::Colour, .colour = {0, 0, 0}}, false},
      {"green", {.backdrop = ViewBackdrop::Colour, .colour = {0, 255, 0}}, true},
      {"checkerboard", {.backdrop = ViewBackdrop::Checkerboard}, true},
  };
  for (const Case& c : cases) {
    PaintFixture paint;
    PaintView(paint.state, paint.canvas, {}, c.look);
    Log expected{"primary.IsLost"};
    if (c.outlined) expected.insert(expected.end(), outline.begin(), outline.end());
    expected.insert(expected.end(), kStatusAtStart.begin(), kStatusAtStart.end());
    EXPECT_EQ(paint.log, expected) << c.what;
  }
}

}  // namespace
}  // namespace noxa
