/*
 * Works out where a frame lands and how far it can pan under the three zoom modes. It works in
 * view pixels and, at a screen scale other than 1, in whole device pixels. At scale 1
 * ZoomedDestination and PanLimit compute in view pixels directly. At any other scale they take the
 * device result from DeviceDestination or DevicePanLimit and round it outward to view pixels. All
 * intermediate sizes are 64-bit and saturated back into 32-bit coordinates.
 */
#include "display/view_zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "display/view_painting.h"

namespace noxa {
namespace {

// Sizes come from 16-bit fields times at most 8 (and the screen's scale); the
// clamp only guards against a state no load produces.
std::int32_t Clamped(std::int64_t value) {
  return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

// Saturates a double to plus or minus INT32_MAX before converting, since an out-of-range
// double-to-integer conversion is undefined. The fraction is truncated toward zero.
std::int64_t ClampedDouble(double value) {
  constexpr double kLimit = double(std::numeric_limits<std::int32_t>::max());
  if (!(value > -kLimit)) return -std::int64_t(kLimit);  // NaN too
  if (value > kLimit) return std::int64_t(kLimit);
  return std::int64_t(value);
}

// A scale of exactly 1 (or one no screen reports) draws in view pixels.
bool WholeViewPixels(const ViewZoom& zoom) { return !(zoom.scale > 0) || zoom.scale == 1.0; }

// Whole device pixels of the view: a fraction at its far edge is not the view's.
std::int64_t DeviceSpan(int viewPixels, double scale) {
  // The 1e-9 keeps a product that lands a hair under a whole number from losing a pixel, and a
  // view side of 0 counts as 1. For example, 1001 view pixels at scale 1.25 is 1251.25, which
  // gives 1251.
  return std::max<std::int64_t>(1, ClampedDouble(std::floor(std::max(1, viewPixels) * scale + 1e-9)));
}

// Scales by the smaller of the two area-to-frame ratios so both sides fit, truncating each side
// and keeping it at least 1. For example, 400 x 200 into 100 x 100 takes scale 0.25 and gives 100
// x 50. An empty frame gives an empty rectangle at the corner.
Rect FitInto(std::int64_t left, std::int64_t top, int width, int height, std::int64_t areaWidth,
             std::int64_t areaHeight) {
  if (width <= 0 || height <= 0) return {Clamped(left), Clamped(top), Clamped(left), Clamped(top)};
  const double scale = std::min(double(std::max<std::int64_t>(1, areaWidth)) / width,
                                double(std::max<std::int64_t>(1, areaHeight)) / height);
  const auto w = std::max<std::int64_t>(1, std::int64_t(width * scale));
  const auto h = std::max<std::int64_t>(1, std::int64_t(height * scale));
  return {Clamped(left), Clamped(top), Clamped(left + w), Clamped(top + h)};
}

// The frame pixel's device size for the automatic size and the factors.
int DeviceFactorOf(int width, int height, const ViewZoom& zoom) {
  if (zoom.mode == ZoomMode::Factor) return WholeDeviceFactor(zoom.factor, zoom.scale);
  // Either side of 150 or less enlarges. A 100 x 400 frame at scale 1.25 asks 1.5 x 1.25 = 1.875,
  // which WholeDeviceFactor rounds to 2.
  const bool enlarge = width <= kEnlargeLimit || height <= kEnlargeLimit;
  return WholeDeviceFactor(enlarge ? 1.5 : 1.0, zoom.scale);
}

// How far a factor's frame passes the view, in device pixels.
Point DevicePanLimit(int width, int height, const ViewZoom& zoom) {
  if (zoom.mode != ZoomMode::Factor) return {0, 0};
  const std::int64_t n = DeviceFactorOf(width, height, zoom);
  // The frame's device extent less the view's. For example, 400 frame pixels at factor 2 and scale
  // 1.5 (3 device pixels each) is 1200 against a 601-pixel view's 901, a limit of 299.
  const std::int64_t x = std::int64_t(std::max(0, width)) * n - DeviceSpan(zoom.viewWidth, zoom.scale);
  const std::int64_t y = std::int64_t(std::max(0, height)) * n - DeviceSpan(zoom.viewHeight, zoom.scale);
  return {Clamped(std::max<std::int64_t>(0, x)), Clamped(std::max<std::int64_t>(0, y))};
}

}  // namespace

int WholeDeviceFactor(double setting, double scale) {
  // A scale of 0, below 0 or NaN counts as 1.
  const double product = setting * (scale > 0 ? scale : 1.0);
  // A hair below the half still rounds up: 1.5 x 1.6667 is meant as 2.5.
  const double rounded = std::floor(product + 0.5 + 1e-9);
  // A product under one half, or NaN, still gives 1. The result is capped at 64.
  if (!(rounded >= 1)) return 1;
  return rounded > 64 ? 64 : int(rounded);
}

Rect DeviceDestination(int width, int height, const ViewZoom& zoom) {
  // At scale 1 device and view pixels coincide, so the view rectangle from (0, 0) is already the
  // answer.
  if (WholeViewPixels(zoom)) return ZoomedDestination({0, 0}, width, height, zoom);
  const std::int64_t areaWidth = DeviceSpan(zoom.viewWidth, zoom.scale);
  const std::int64_t areaHeight = DeviceSpan(zoom.viewHeight, zoom.scale);
  if (width <= 0 || height <= 0) return {};
  std::int64_t n = 0, left = 0, top = 0;
  switch (zoom.mode) {
    case ZoomMode::Fit:
      // Fit takes the largest whole multiple that fits both ways; a 300 x 200 frame in 1000 x 500
      // device pixels gives min(3, 2) = 2. Below 1 the frame is larger than the view, and FitInto
      // shrinks it without whole multiples.
      n = std::min(areaWidth / width, areaHeight / height);
      if (n < 1) return FitInto(0, 0, width, height, areaWidth, areaHeight);
      break;
    case ZoomMode::Factor: {
      n = DeviceFactorOf(width, height, zoom);
      const Point limit = DevicePanLimit(width, height, zoom);
      // The pan is kept in view pixels; it is scaled to device pixels, clamped to 0 through the
      // limit, and negated so the frame moves left and up.
      left = -std::clamp<std::int64_t>(std::llround(zoom.pan.x * zoom.scale), 0, limit.x);
      top = -std::clamp<std::int64_t>(std::llround(zoom.pan.y * zoom.scale), 0, limit.y);
      break;
    }
    case ZoomMode::Automatic: n = DeviceFactorOf(width, height, zoom); break;
  }
  return {Clamped(left), Clamped(top), Clamped(left + width * n), Clamped(top + height * n)};
}

Rect ZoomedDestination(Point origin, int width, int height, const ViewZoom& zoom) {
  if (!WholeViewPixels(zoom)) {
    const Rect device = DeviceDestination(width, height, zoom);
    // Near edges round down and far edges round up, so the view rectangle covers every device
    // pixel the frame touches. For example, a device right edge of 1001 at scale 1.25 is 800.8,
    // which becomes 801.
    const auto toView = [&](std::int32_t at, std::int32_t from, bool up) {
      const double view = at / zoom.scale;
      return Clamped(std::int64_t(from) + ClampedDouble(up ? std::ceil(view - 1e-9) : std::floor(view + 1e-9)));
    };
    return {toView(device.left, origin.x, false), toView(device.top, origin.y, false),
            toView(device.right, origin.x, true), toView(device.bottom, origin.y, true)};
  }
  switch (zoom.mode) {
    case ZoomMode::Automatic: return ImageDestination(origin, width, height);
    case ZoomMode::Fit:
      return FitInto(origin.x, origin.y, width, height, std::max(1, zoom.viewWidth), std::max(1, zoom.viewHeight));
    case ZoomMode::Factor: break;
  }
  // Factor at scale 1: the frame starts the clamped pan left of and above the origin and spans
  // factor view pixels per frame pixel.
  const Point pan = ClampPan(zoom.pan, width, height, zoom);
  const std::int64_t left = std::int64_t(origin.x) - pan.x, top = std::int64_t(origin.y) - pan.y;
  return {Clamped(left), Clamped(top), Clamped(left + std::int64_t(width) * zoom.factor),
          Clamped(top + std::int64_t(height) * zoom.factor)};
}

Point PanLimit(int width, int height, const ViewZoom& zoom) {
  if (zoom.mode != ZoomMode::Factor) return {0, 0};
  if (!WholeViewPixels(zoom)) {
    const Point device = DevicePanLimit(width, height, zoom);
    // The device limit is rounded up in view pixels, so panning by the limit reaches the frame's
    // last device pixel; 299 at scale 1.5 is 199.33, which gives 200.
    return {Clamped(ClampedDouble(std::ceil(device.x / zoom.scale - 1e-9))),
            Clamped(ClampedDouble(std::ceil(device.y / zoom.scale - 1e-9)))};
  }
  const std::int64_t x = std::int64_t(std::max(0, width)) * zoom.factor - zoom.viewWidth;
  const std::int64_t y = std::int64_t(std::max(0, height)) * zoom.factor - zoom.viewHeight;
  return {Clamped(std::max<std::int64_t>(0, x)), Clamped(std::max<std::int64_t>(0, y))};
}

Point ClampPan(Point pan, int width, int height, const ViewZoom& zoom) {
  const Point limit = PanLimit(width, height, zoom);
  // A negative pan becomes 0, and one beyond the limit becomes the limit.
  return {std::clamp(pan.x, 0, limit.x), std::clamp(pan.y, 0, limit.y)};
}

}  // namespace noxa
