#pragma once
// How large the frame is shown: the automatic size (one half larger when a
// side is small, as always), a whole factor, or as large as fits the view;
// and, for a factor that makes it larger than the view, how far it is panned.

#include "ports/display_driver.h"

namespace noxa {

enum class ZoomMode { Automatic, Factor, Fit };

struct ViewZoom {
  ZoomMode mode = ZoomMode::Automatic;
  int factor = 1;                      // ZoomMode::Factor: 1, 2, 3, 4, 6 or 8
  int viewWidth = 0, viewHeight = 0;   // the view's client size, for Fit and panning
  Point pan{0, 0};                     // pixels of the zoomed frame scrolled out at the left and top
};

// Where a width x height frame lands when the view's client corner is at
// `origin`. Automatic is ImageDestination's rectangle; Fit keeps the frame's
// proportions and is at least 1 x 1.
Rect ZoomedDestination(Point origin, int width, int height, const ViewZoom& zoom);

// How far the zoomed frame can be panned: how much it passes the view on
// each side, 0 where it fits or the mode does not pan.
Point PanLimit(int width, int height, const ViewZoom& zoom);

// `pan` kept within 0 and PanLimit.
Point ClampPan(Point pan, int width, int height, const ViewZoom& zoom);

}  // namespace noxa
