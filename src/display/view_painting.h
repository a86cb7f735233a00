#pragma once
// The view's paint: the background and the current frame blitted to the
// screen at the view's corner, then the overlay texts.

#include <cstdint>
#include <string_view>

#include "display/key_mask.h"
#include "display/view_look.h"
#include "display/view_zoom.h"
#include "ports/display_driver.h"
#include "ports/view_canvas.h"

namespace noxa {

struct ViewerState;

// Frames with a side of 150 pixels or less are shown one half larger.
inline constexpr int kEnlargeLimit = 150;

// Where a width x height frame lands on the screen when the view's client
// corner is at `origin`: enlarged by one half when either side is small, the
// far edges truncated toward zero.
Rect ImageDestination(Point origin, int width, int height);

// Restores lost surfaces, blits the background and the frame while a file is
// open, then draws the saving notice and the status line. It never decodes.
// The frame is shown at `zoom`; the texts stay where they always are.
// `look` may put another backdrop behind the frame, let the backdrop show
// at the pixels `keyed` marks (while its key is on), and leave the status
// line out; the default look is the black background surface. On any backdrop
// but black the status line is outlined in black first.
void PaintView(ViewerState& state, ViewCanvas& canvas, const ViewZoom& zoom = {}, const ViewLook& look = {},
               const KeyMask* keyed = nullptr);

// The size the backdrop behind the frame takes: that of the screen the view
// is on now (`currentScreen`, as ViewCanvas::CurrentScreenSize gives it), so
// that it covers the view on a monitor larger than the one the display was
// set up on; the set-up's screen size where the current one is not known.
Extent BackdropSize(const ViewerState& state, Extent currentScreen);

// The part of the client area that PaintView covers wholly before it draws
// anything else: the screen-sized backdrop behind a frame on show, in client
// coordinates. Empty when no frame is shown; the view's own background must
// show there, and wherever the view reaches past the screen's size.
Rect BackdropArea(const ViewerState& state, const ViewLook& look, Extent currentScreen = {});

}  // namespace noxa
