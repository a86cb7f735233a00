/*
 * Builds a DisplayMode from a screen's size and depth, picking the channel masks by depth; the
 * alpha mask is never set here.
 */
#include "display/screen_mode.h"

namespace noxa {

DisplayMode DisplayModeForScreen(std::int32_t width, std::int32_t height, int depth) {
  DisplayMode mode;
  mode.width = width;
  mode.height = height;
  if (depth <= 15) {
    // A negative depth becomes 0 bits per pixel.
    mode.bitsPerPixel = depth < 0 ? 0 : std::uint32_t(depth);
  } else if (depth == 16) {
    mode.bitsPerPixel = 16;
    mode.redMask = 0xf800;
    mode.greenMask = 0x7e0;
    mode.blueMask = 0x1f;
  } else {
    mode.bitsPerPixel = 32;
    mode.redMask = 0xff0000;
    mode.greenMask = 0xff00;
    mode.blueMask = 0xff;
  }
  return mode;
}

}  // namespace noxa
