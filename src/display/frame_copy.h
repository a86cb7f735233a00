#pragma once
// The frame on show as Edit > Copy puts it on the clipboard: in true colour,
// as the picture files other than TGA are, and clear where the view lets the
// backdrop show through the key colour.

#include <cstdint>
#include <optional>
#include <vector>

#include "display/view_look.h"

namespace noxa {

struct ViewerState;

struct CopiedFrame {
  std::int32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top: red, green, blue, alpha (0 or 255)
  bool anyClear = false;           // at least one pixel has alpha 0
};

// Nothing when no frame with pixels is on show or memory is short.
std::optional<CopiedFrame> CopyFrameOnShow(ViewerState& state, const ViewLook& look);

}  // namespace noxa
