#include "display/pointer_pixel.h"

#include <cstdint>

namespace noxa {

std::optional<Point> FramePixelAt(Point inView, int width, int height, const ViewZoom& zoom) {
  if (width <= 0 || height <= 0) return std::nullopt;
  const Rect shown = ZoomedDestination({0, 0}, width, height, zoom);
  const std::int64_t shownWidth = std::int64_t(shown.right) - shown.left;
  const std::int64_t shownHeight = std::int64_t(shown.bottom) - shown.top;
  if (shownWidth <= 0 || shownHeight <= 0) return std::nullopt;
  if (inView.x < shown.left || inView.x >= shown.right || inView.y < shown.top || inView.y >= shown.bottom) {
    return std::nullopt;
  }
  // Each frame pixel owns an equal share of the shown rectangle.
  return Point{int((inView.x - std::int64_t(shown.left)) * width / shownWidth),
               int((inView.y - std::int64_t(shown.top)) * height / shownHeight)};
}

}  // namespace noxa
