#pragma once
// What the view's paint draws on besides the primary surface: the view's
// place on the screen and its text output. The Qt shell implements it over
// the view widget's painter.

#include <cstdint>
#include <string_view>

#include "ports/display_driver.h"

namespace noxa {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Extent {
  std::int32_t width = 0, height = 0;
  friend bool operator==(const Extent&, const Extent&) = default;
};

// What a paint needs of the view besides the primary surface.
class ViewCanvas {
 public:
  virtual ~ViewCanvas() = default;
  // The screen position of a point of the view's client area.
  virtual Point ClientToScreen(Point client) const = 0;
  // The size of the screen (monitor) the view is on now, in the view's
  // units; 0 x 0 where that is not known.
  virtual Extent CurrentScreenSize() const { return {}; }
  virtual void SetTextColor(Rgb colour) = 0;
  virtual void SetTransparentBackground() = 0;
  // Draws `text` with its top-left corner at (x, y) in client coordinates.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  // Fill `area` (client coordinates) with one colour, or with squares of
  // `side` pixels in two colours, `first` at the client corner's square.
  virtual void FillRect(const Rect& area, Rgb colour) = 0;
  virtual void FillCheckerboard(const Rect& area, int side, Rgb first, Rgb second) = 0;
};

}  // namespace noxa
