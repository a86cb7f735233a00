// Zoom: the automatic size as always, whole factors panned within the frame,
// and fit-to-view keeping the frame's proportions.

#include "display/view_zoom.h"

#include <gtest/gtest.h>

#include "display/view_painting.h"

namespace noxa {
namespace {

// Every case draws from origin (10, 20) in a view 100 wide and 80 high, which is what the 100 and
// 80 given to each ViewZoom stand for here.
TEST(ViewZoom, DestinationForEachMode) {
  const auto factor = [](int f, Point pan = {}) { return ViewZoom{ZoomMode::Factor, f, 100, 80, pan}; };
  const ViewZoom fit{ZoomMode::Fit, 1, 100, 80, {}};
  struct Case {
    const char* name;
    ViewZoom zoom;
    int width, height;
    // Fit scales by the smaller ratio: 20 x 10 takes min(5, 8) = 5 and becomes 100 x 50, while 400
    // x 400 takes 80/400 and becomes 80 x 80.
    Rect expected;
  } cases[] = {
      {"automatic small", {}, 64, 64, {10, 20, 106, 116}},
      {"automatic large", {ZoomMode::Automatic, 1, 50, 50, {30, 30}}, 200, 180, {10, 20, 210, 200}},
      {"1x", factor(1), 64, 64, {10, 20, 74, 84}},
      {"8x", factor(8), 8, 6, {10, 20, 74, 68}},
      {"3x panned", factor(3, {20, 10}), 64, 64, {-10, 10, 182, 202}},
      {"pan kept within the frame", factor(2, {500, -5}), 64, 64, {-18, 20, 110, 148}},
      {"no pan where it fits", factor(1, {5, 5}), 64, 64, {10, 20, 74, 84}},
      {"fit enlarges", fit, 20, 10, {10, 20, 110, 70}},
      {"fit reduces", fit, 400, 400, {10, 20, 90, 100}},
      {"fit of nothing", fit, 0, 0, {10, 20, 10, 20}},
  };
  // Example, pan kept within the frame: at 2x the frame is 128 x 128 and passes the view by 28
  // across and 48 down, so pan {500, -5} becomes {28, 0} and the left edge lands at 10 - 28 = -18.
  for (const Case& c : cases) {
    const Rect have = ZoomedDestination({10, 20}, c.width, c.height, c.zoom);
    EXPECT_EQ(have, c.expected) << c.name << ": have " << have.left << "," << have.top << "," << have.right << ","
                                << have.bottom;
  }
  // The default ViewZoom, the automatic mode, lands where the unzoomed image destination does.
  EXPECT_EQ(ZoomedDestination({3, 4}, 101, 101, {}), ImageDestination({3, 4}, 101, 101));
}

TEST(ViewZoom, PanLimitIsHowFarTheFramePassesTheView) {
  const ViewZoom four{ZoomMode::Factor, 4, 100, 80, {}};
  // At 4x the 64 x 10 frame is 256 x 40. It passes the view by 156 across but not at all down, so
  // a negative x and any y both clamp to 0.
  EXPECT_EQ(PanLimit(64, 10, four), (Point{156, 0}));
  EXPECT_EQ(ClampPan({-3, 7}, 64, 10, four), (Point{0, 0}));
  EXPECT_EQ(PanLimit(64, 64, ViewZoom{ZoomMode::Fit, 1, 10, 10, {}}), (Point{0, 0}));
}

}  // namespace
}  // namespace noxa
