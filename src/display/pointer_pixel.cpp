#include "display/pointer_pixel.h"

#include <cmath>
#include <cstdint>

namespace noxa {

std::optional<Point> FramePixelAt(Point inView, int width, int height, const ViewZoom& zoom) {
  if (width <= 0 || height <= 0) return std::nullopt;
  // On a scaled screen the frame is laid out in device pixels: the pointer's
  // view pixel is looked up there at its centre.
  const bool scaled = zoom.scale > 0 && zoom.scale != 1.0;
  const Rect shown = scaled ? DeviceDestination(width, height, zoom) : ZoomedDestination({0, 0}, width, height, zoom);
  const std::int64_t x = scaled ? std::int64_t(std::floor((inView.x + 0.5) * zoom.scale)) : inView.x;
  const std::int64_t y = scaled ? std::int64_t(std::floor((inView.y + 0.5) * zoom.scale)) : inView.y;
  const std::int64_t shownWidth = std::int64_t(shown.right) - shown.left;
  const std::int64_t shownHeight = std::int64_t(shown.bottom) - shown.top;
  if (shownWidth <= 0 || shownHeight <= 0) return std::nullopt;
  if (x < shown.left || x >= shown.right || y < shown.top || y >= shown.bottom) return std::nullopt;
  // Each frame pixel owns an equal share of the shown rectangle.
  return Point{int((x - shown.left) * width / shownWidth), int((y - shown.top) * height / shownHeight)};
}

}  // namespace noxa
