#pragma once
// The frame on show as Edit > Copy puts it on the clipboard: in true colour,
// as the picture files other than TGA are, and clear where the view lets the
// backdrop show through the key colour.

#include <optional>

#include "display/view_look.h"
#include "format/pixels/picture.h"

namespace noxa {

struct ViewerState;

// Rgba32 (alpha 0 or 255) when at least one pixel is clear, Rgb24 when none
// is. Nothing when no frame with pixels is on show or memory is short.
std::optional<Picture> CopyFrameOnShow(ViewerState& state, const ViewLook& look);

}  // namespace noxa
