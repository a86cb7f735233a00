#pragma once
// The display mode as the program reads it from a screen that reports only
// its size and colour depth.

#include <cstdint>

#include "ports/display_driver.h"

namespace noxa {

// Depth 16 is 5-6-5 in 16-bit pixels. Deeper screens keep 8 bits a channel in
// 32-bit pixels (an X server stores 24-bit colour that way). A depth of 15 or
// less is passed through with no masks, so the set-up refuses it.
DisplayMode DisplayModeForScreen(std::int32_t width, std::int32_t height, int depth);

}  // namespace noxa
