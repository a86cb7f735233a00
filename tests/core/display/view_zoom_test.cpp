// Zoom: the automatic size as always, whole factors panned within the frame,
// and fit-to-view keeping the frame's proportions.

#include "display/view_zoom.h"

#include <gtest/gtest.h>

#include "display/view_painting.h"

namespace noxa {
namespace {

TEST(ViewZoom, DestinationForEachMode) {
  const auto factor = [](int f, Point pan = {}) { return ViewZoom{ZoomMode::Factor, f, 100, 80, pan}; };
  const ViewZoom fit{ZoomMode::Fit, 1, 100, 80, {}};
  struct Case {
    const char* name;
    ViewZoom zoom;
    int width, height;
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
  for (const Case& c : cases) {
    const Rect have = ZoomedDestination({10, 20}, c.width, c.height, c.zoom);
    EXPECT_EQ(have, c.expected) << c.name << ": have " << have.left << "," << have.top << "," << have.right << ","
                                << have.bottom;
  }
  EXPECT_EQ(ZoomedDestination({3, 4}, 101, 101, {}), ImageDestination({3, 4}, 101, 101));
}

TEST(ViewZoom, PanLimitIsHowFarTheFramePassesTheView) {
  const ViewZoom four{ZoomMode::Factor, 4, 100, 80, {}};
  EXPECT_EQ(PanLimit(64, 10, four), (Point{156, 0}));
  EXPECT_EQ(ClampPan({-3, 7}, 64, 10, four), (Point{0, 0}));
  EXPECT_EQ(PanLimit(64, 64, ViewZoom{ZoomMode::Fit, 1, 10, 10, {}}), (Point{0, 0}));
}

TEST(ViewZoom, WholeDeviceFactorRoundsHalfUp) {
  const struct {
    double setting, scale;
    int want;
  } cases[] = {
      {1.5, 1.5, 2},  {1.0, 1.5, 2}, {2.0, 1.5, 3},  {3.0, 1.5, 5}, {1.5, 1.25, 2},  {1.0, 1.25, 1}, {2.0, 1.25, 3},
      {3.0, 1.25, 4}, {4.5, 1.0, 5}, {2.25, 1.0, 2}, {1.0, 2.0, 2}, {8.0, 1.75, 14}, {1.5, 0.0, 2},  // no scale known:
                                                                                                     // the view's own
                                                                                                     // pixels
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WholeDeviceFactor(c.setting, c.scale), c.want) << c.setting << " at " << c.scale;
  }
}

// On a scaled screen each frame pixel covers the same whole number of device
// pixels; at scale 1 the view's own arithmetic stands (1.5x truncated, Fit
// stretched to the view).
TEST(ViewZoom, DeviceDestinationIsWholeDevicePixelsPerFramePixel) {
  const auto zoom = [](ZoomMode mode, int factor, double scale, Point pan = {}) {
    return ViewZoom{mode, factor, 300, 200, pan, scale};
  };
  struct Case {
    const char* name;
    ViewZoom zoom;
    int width, height;
    Rect want;
  } cases[] = {
      {"scale 1, automatic small", zoom(ZoomMode::Automatic, 1, 1.0), 101, 40, {0, 0, 151, 60}},
      {"scale 1, fit stretches", zoom(ZoomMode::Fit, 1, 1.0), 100, 40, {0, 0, 300, 120}},
      {"1.5, automatic small: 2.25 -> 2", zoom(ZoomMode::Automatic, 1, 1.5), 101, 40, {0, 0, 202, 80}},
      {"1.5, automatic large: 1.5 -> 2", zoom(ZoomMode::Automatic, 1, 1.5), 200, 160, {0, 0, 400, 320}},
      {"1.25, automatic large: 1.25 -> 1", zoom(ZoomMode::Automatic, 1, 1.25), 200, 160, {0, 0, 200, 160}},
      {"1.25, automatic small: 1.875 -> 2", zoom(ZoomMode::Automatic, 1, 1.25), 20, 10, {0, 0, 40, 20}},
      {"1.5, factor 3: 4.5 -> 5", zoom(ZoomMode::Factor, 3, 1.5), 20, 10, {0, 0, 100, 50}},
      {"1.5, factor 2 panned in view pixels", zoom(ZoomMode::Factor, 2, 1.5, {10, 4}), 200, 120, {-15, -6, 585, 354}},
      {"1.5, pan kept within the frame", zoom(ZoomMode::Factor, 2, 1.5, {900, 900}), 200, 100, {-150, 0, 450, 300}},
      // 450 x 300 device pixels: 4 x 100 fits the width, 7 x 40 the height.
      {"1.5, fit: largest whole factor", zoom(ZoomMode::Fit, 1, 1.5), 100, 40, {0, 0, 400, 160}},
      {"1.5, fit of a frame larger than the view", zoom(ZoomMode::Fit, 1, 1.5), 900, 300, {0, 0, 450, 150}},
      {"1.5, nothing", zoom(ZoomMode::Fit, 1, 1.5), 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Rect have = DeviceDestination(c.width, c.height, c.zoom);
    EXPECT_EQ(have, c.want) << c.name << ": have " << have.left << "," << have.top << "," << have.right << ","
                            << have.bottom;
  }
}

// The view-pixel figures the scroll bars and the pointer use hold the device
// rectangle: the pan reaches the frame's far edge and no further.
TEST(ViewZoom, ViewPixelsHoldTheDeviceRectangle) {
  const ViewZoom two{ZoomMode::Factor, 2, 300, 200, {}, 1.5};  // 3 device pixels a frame pixel
  EXPECT_EQ(PanLimit(200, 100, two), (Point{100, 0}));         // 600 - 450 device pixels
  EXPECT_EQ(ZoomedDestination({10, 20}, 200, 100, two), (Rect{10, 20, 410, 220}));
  const ViewZoom automatic{ZoomMode::Automatic, 1, 300, 200, {}, 1.25};
  // 15 x 2 = 30 device pixels: 24 view pixels hold them.
  EXPECT_EQ(ZoomedDestination({0, 0}, 15, 15, automatic), (Rect{0, 0, 24, 24}));
}

}  // namespace
}  // namespace noxa
