#include "display/view_zoom.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "display/view_painting.h"

namespace noxa {
namespace {

// Sizes come from 16-bit fields times at most 8; the clamp only guards
// against a state no load produces.
std::int32_t Clamped(std::int64_t value) {
  return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

Rect FitDestination(Point origin, int width, int height, const ViewZoom& zoom) {
  if (width <= 0 || height <= 0) return {origin.x, origin.y, origin.x, origin.y};
  const double scale = std::min(double(std::max(1, zoom.viewWidth)) / width,
                                double(std::max(1, zoom.viewHeight)) / height);
  const auto w = std::max<std::int64_t>(1, std::int64_t(width * scale));
  const auto h = std::max<std::int64_t>(1, std::int64_t(height * scale));
  return {origin.x, origin.y, Clamped(origin.x + w), Clamped(origin.y + h)};
}

}  // namespace

Rect ZoomedDestination(Point origin, int width, int height, const ViewZoom& zoom) {
  switch (zoom.mode) {
    case ZoomMode::Automatic: return ImageDestination(origin, width, height);
    case ZoomMode::Fit: return FitDestination(origin, width, height, zoom);
    case ZoomMode::Factor: break;
  }
  const Point pan = ClampPan(zoom.pan, width, height, zoom);
  const std::int64_t left = std::int64_t(origin.x) - pan.x, top = std::int64_t(origin.y) - pan.y;
  return {Clamped(left), Clamped(top), Clamped(left + std::int64_t(width) * zoom.factor),
          Clamped(top + std::int64_t(height) * zoom.factor)};
}

Point PanLimit(int width, int height, const ViewZoom& zoom) {
  if (zoom.mode != ZoomMode::Factor) return {0, 0};
  const std::int64_t x = std::int64_t(std::max(0, width)) * zoom.factor - zoom.viewWidth;
  const std::int64_t y = std::int64_t(std::max(0, height)) * zoom.factor - zoom.viewHeight;
  return {Clamped(std::max<std::int64_t>(0, x)), Clamped(std::max<std::int64_t>(0, y))};
}

Point ClampPan(Point pan, int width, int height, const ViewZoom& zoom) {
  const Point limit = PanLimit(width, height, zoom);
  return {std::clamp(pan.x, 0, limit.x), std::clamp(pan.y, 0, limit.y)};
}

}  // namespace noxa
