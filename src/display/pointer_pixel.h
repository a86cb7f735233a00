#pragma once
// Which pixel of the frame on show lies under a point of the view.

#include <optional>

#include "display/view_zoom.h"

namespace noxa {

// The frame pixel at `inView` (view client coordinates) for a width x height
// frame shown with `zoom` (its view size and pan set as for painting); none
// when the point is beside the frame.
std::optional<Point> FramePixelAt(Point inView, int width, int height, const ViewZoom& zoom);

}  // namespace noxa
