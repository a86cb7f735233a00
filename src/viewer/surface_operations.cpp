/*
 * Makes surfaces through state.directDraw, giving null when there is no driver, and copies a
 * packed pixel buffer into them row by row. On a driver whose surfaces keep their memory, the
 * frame surface is created for the pixel buffer itself. When the lock then reports the buffer's
 * own address, the upload copies nothing.
 */
#include "viewer/surface_operations.h"

#include <algorithm>
#include <cstring>

#include "format/pixels/pixel_buffer.h"
#include "viewer/viewer_state.h"

namespace noxa {

std::unique_ptr<Surface> CreateOffscreenSurface(ViewerState& state, std::int32_t width, std::int32_t height) {
  if (!state.directDraw) return nullptr;
  return state.directDraw->CreateSurface(width, height);
}

std::unique_ptr<Surface> CreateFrameSurface(ViewerState& state) {
  if (!state.directDraw) return nullptr;
  if (!state.directDraw->SurfacesKeepMemory()) return state.directDraw->CreateSurface(state.width, state.height);
  // With no buffer, the driver is given a size of 0 along with the null buffer.
  const std::int64_t size =
      state.pixelBuffer ? FrameBytes(state.width, state.height, BytesPerPixel(state.bitsPerPixel)) : 0;
  return state.directDraw->CreateSurfaceFor(state.width, state.height, state.pixelBuffer, size);
}

bool ClearSurface(Surface& surface) { return surface.Clear(); }

bool UploadPixels(Surface& surface, const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                  std::uint32_t bitsPerPixel) {
  SurfaceLock lock;
  if (!surface.Lock(lock)) return false;
  // This is the packed row length of the buffer. The source advances by it, while the destination
  // advances by the surface pitch.
  const std::int64_t rowLength = std::int64_t(width) * BytesPerPixel(bitsPerPixel);
  if (pixels && pixels != lock.bits && height > 0 && rowLength > 0) {
    // The surface was made for this frame, so these bounds only matter when
    // the two disagree; then the copy stays inside the surface.
    const std::int64_t copyLength = std::min<std::int64_t>(rowLength, lock.pitch);
    // Rows past the height the lock reports are not written.
    const std::int32_t rows = std::min(height, lock.height);
    const std::uint8_t* source = pixels;
    std::uint8_t* destination = lock.bits;
    for (std::int32_t row = 0; row < rows; ++row) {
      std::memcpy(destination, source, std::size_t(copyLength));
      source += rowLength;
      destination += lock.pitch;
    }
  }
  // The surface is unlocked on every path that locked it, including when nothing was copied.
  surface.Unlock();
  return true;
}

void PrepareBackgroundSurface(ViewerState& state) {
  // The background is made once and then kept; later calls return at once.
  if (state.backgroundSurface) return;
  state.backgroundSurface = CreateOffscreenSurface(state, state.screenWidth, state.screenHeight);
  // A failed clear is ignored, and the surface is kept uncleared.
  if (state.backgroundSurface) ClearSurface(*state.backgroundSurface);
}

}  // namespace noxa
