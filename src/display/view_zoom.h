#pragma once
// How large the frame is shown: the automatic size (one half larger when a
// side is small, as always), a whole factor, or as large as fits the view;
// and, for a factor that makes it larger than the view, how far it is panned.
//
// On a screen whose device pixels are smaller than the view's units (a scale
// of 1.25, 1.5, ...), a frame pixel covers a whole number of device pixels,
// the same for every pixel: what the size asks, times the scale, rounded
// half up. At scale 1 the sizes are the view's own pixels.

#include <cstdint>

#include "ports/display_driver.h"

namespace noxa {

enum class ZoomMode { Automatic, Factor, Fit };

struct ViewZoom {
  ZoomMode mode = ZoomMode::Automatic;
  int factor = 1;                     // ZoomMode::Factor: 1, 2, 3, 4, 6 or 8
  int viewWidth = 0, viewHeight = 0;  // the view's client size, for Fit and panning
  Point pan{0, 0};                    // pixels of the zoomed frame scrolled out at the left and top
  double scale = 1.0;                 // device pixels per view pixel on the view's screen
};

// The device pixels one frame pixel covers when a size of `setting` view
// pixels per frame pixel is asked at `scale`: their product rounded half up
// (1.5 -> 2, 2.25 -> 2, 4.5 -> 5), at least 1.
int WholeDeviceFactor(double setting, double scale);

// Where a width x height frame lands when the view's client corner is at
// `origin`. Automatic is ImageDestination's rectangle; Fit keeps the frame's
// proportions and is at least 1 x 1. At a scale other than 1 it is the
// smallest rectangle of view pixels that holds DeviceDestination.
Rect ZoomedDestination(Point origin, int width, int height, const ViewZoom& zoom);

// Where the frame lands in device pixels, counted from the view's client
// corner. At scale 1 it is ZoomedDestination from (0, 0). At any other scale
// every frame pixel covers the same whole number of device pixels: the
// automatic size and the factors as WholeDeviceFactor makes them, and Fit the
// largest whole number that fits the view (a frame larger than the view is
// reduced to fit, keeping its proportions).
Rect DeviceDestination(int width, int height, const ViewZoom& zoom);

// How far the zoomed frame can be panned: how much it passes the view on
// each side, in view pixels; 0 where it fits or the mode does not pan.
Point PanLimit(int width, int height, const ViewZoom& zoom);

// `pan` kept within 0 and PanLimit.
Point ClampPan(Point pan, int width, int height, const ViewZoom& zoom);

}  // namespace noxa
