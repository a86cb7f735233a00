#pragma once
// The view's paint: the background and the current frame blitted to the
// screen at the view's corner, then the overlay texts.

#include <cstdint>
#include <string_view>

#include "display/view_zoom.h"
#include "platform/display_driver.h"

namespace noxa {

struct ViewerState;

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// What a paint needs of the view besides the primary surface.
class ViewCanvas {
 public:
  virtual ~ViewCanvas() = default;
  // The screen position of a point of the view's client area.
  virtual Point ClientToScreen(Point client) const = 0;
  virtual void SetTextColor(Rgb colour) = 0;
  virtual void SetTransparentBackground() = 0;
  // Draws `text` with its top-left corner at (x, y) in client coordinates.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
};

// Frames with a side of 150 pixels or less are shown one half larger.
inline constexpr int kEnlargeLimit = 150;

// Where a width x height frame lands on the screen when the view's client
// corner is at `origin`: enlarged by one half when either side is small, the
// far edges truncated toward zero.
Rect ImageDestination(Point origin, int width, int height);

// Restores lost surfaces, blits the background and the frame while a file is
// open, then draws the saving notice and the status line. It never decodes.
// The frame is shown at `zoom`; the texts stay where they always are.
void PaintView(ViewerState& state, ViewCanvas& canvas, const ViewZoom& zoom = {});

}  // namespace noxa
