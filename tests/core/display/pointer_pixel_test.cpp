#include <gtest/gtest.h>

#include <optional>

#include "display/pointer_pixel.h"

namespace noxa {
namespace {

// The frame pixel under a view point for each zoom, panned or not; a point
// beside the frame names none.
TEST(PointerPixel, MapsAViewPointBackThroughTheZoom) {
  const ViewZoom panned{.mode = ZoomMode::Factor, .factor = 8, .viewWidth = 200, .viewHeight = 200, .pan = {50, 30}};
  const ViewZoom fit{.mode = ZoomMode::Fit, .viewWidth = 100, .viewHeight = 100};
  const ViewZoom scaled{.mode = ZoomMode::Factor, .factor = 2, .viewWidth = 100, .viewHeight = 100, .scale = 1.5};
  ViewZoom scaledPanned = scaled;
  scaledPanned.pan = {20, 10};  // 30 and 15 device pixels
  struct Case {
    const char* name;
    Point at;
    int width, height;
    ViewZoom zoom;
    std::optional<Point> want;
  } cases[] = {
      {"automatic, one half larger", {14, 14}, 10, 10, {}, Point{9, 9}},
      {"automatic, just beside", {15, 0}, 10, 10, {}, std::nullopt},
      {"automatic, large frame at its size", {299, 0}, 300, 200, {}, Point{299, 0}},
      {"factor 8, panned", {4, 40}, 100, 100, panned, Point{6, 8}},
      {"fit, last pixel", {99, 49}, 10, 5, fit, Point{9, 4}},
      {"fit, below the frame", {0, 50}, 10, 5, fit, std::nullopt},
      {"left of the view", {-1, 0}, 10, 10, {}, std::nullopt},
      {"no frame", {0, 0}, 0, 10, {}, std::nullopt},
      // At 1.5 a frame pixel of factor 2 is 3 device pixels, 2 view pixels:
      // view pixel 3 is centred on device pixel 5, in frame pixel 1.
      {"scaled factor 2", {3, 1}, 10, 10, scaled, Point{1, 0}},
      {"scaled, panned", {0, 0}, 100, 100, scaledPanned, Point{10, 5}},
      {"scaled, beside", {20, 0}, 10, 10, scaled, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FramePixelAt(c.at, c.width, c.height, c.zoom), c.want) << c.name;
  }
}

}  // namespace
}  // namespace noxa
