#pragma once
// What the viewer does with offscreen surfaces: make them, clear them, fill
// them from a pixel buffer, and make the black background. Mending them after
// the display reclaimed them is the display's (display/surface_upkeep.h).

#include <cstdint>
#include <memory>

#include "ports/surface.h"

namespace noxa {

struct ViewerState;

// A new surface of the display's format from the state's driver, or null.
std::unique_ptr<Surface> CreateOffscreenSurface(ViewerState& state, std::int32_t width, std::int32_t height);

// CreateOffscreenSurface for the frame in the state's pixel buffer, which the
// surface may share only on a driver whose surfaces keep their memory.
std::unique_ptr<Surface> CreateFrameSurface(ViewerState& state);

// Zeroes pitch x height bytes. False when the surface cannot be locked.
bool ClearSurface(Surface& surface);

// Copies `height` rows of width x bytes-per-pixel bytes from the packed
// `pixels` into the surface, one row per pitch. False when the surface cannot
// be locked. With a height of 0 or less it locks, unlocks and copies nothing.
// Rows and widths beyond what the lock reports are not written. A surface
// laid over `pixels` already holds them: nothing is copied.
bool UploadPixels(Surface& surface, const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                  std::uint32_t bitsPerPixel);

// Makes the screen-sized black background the first time it is needed; a
// failure is silent and the next call tries again.
void PrepareBackgroundSurface(ViewerState& state);

}  // namespace noxa
