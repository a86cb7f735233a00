#pragma once
// How the view shows a frame beyond the frame's own pixels: what lies behind
// it, whether the pixels that store the key colour let that show through, and
// whether the status line is drawn. The default is the plain black view.

#include <cstdint>

#include "format/decoding/key_colour.h"
#include "ports/view_canvas.h"

namespace noxa {

enum class ViewBackdrop { Black, Checkerboard, Colour };

struct ViewLook {
  ViewBackdrop backdrop = ViewBackdrop::Black;
  Rgb colour{0, 0, 0};  // ViewBackdrop::Colour
  bool keyTransparent = false;
  // The key as a set stores it: a 5-6-5 word in a 16-bit set, a palette
  // index in a paletted one.
  std::uint16_t wordKey = kDefaultWordKey;
  std::uint8_t indexKey = kDefaultIndexKey;
  bool statusLine = true;
  friend bool operator==(const ViewLook&, const ViewLook&) = default;
};

// The checkerboard's squares, in screen pixels whatever the zoom, so that it
// never reads as part of the frame.
inline constexpr int kCheckerSide = 8;
inline constexpr Rgb kCheckerLight{204, 204, 204};
inline constexpr Rgb kCheckerDark{153, 153, 153};

}  // namespace noxa
