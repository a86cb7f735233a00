/*
 * Implements the display port on Qt. The screen mode comes from the primary QScreen, offscreen
 * surfaces are MemorySurfaces at the mode's bytes per pixel, and the primary surface paints on the
 * view widget. The driver keeps the bytes per pixel of the mode last read, and reads the screen
 * itself when surfaces are asked for before any ReadDisplayMode. The clipper only records its
 * window, and attaching to a window always succeeds.
 */
#include "qt_adapters/qt_display.h"

#include <QGuiApplication>
#include <QScreen>
#include <new>

#include "display/memory_surface.h"
#include "display/screen_mode.h"
#include "format/pixels/pixel_buffer.h"
#include "qt_adapters/qt_display_primary_surface.h"

namespace noxa {
namespace {

bool ReadScreenMode(DisplayMode& mode) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return false;
  const QRect geometry = screen->geometry();
  mode = DisplayModeForScreen(geometry.width(), geometry.height(), screen->depth());
  return true;
}

}  // namespace

bool QtClipper::SetWindow(WindowHandle window) {
  window_ = window;
  return true;
}

QtDisplayDriver::QtDisplayDriver(QWidget& view) : view_(&view) {}

bool QtDisplayDriver::AttachToWindow(WindowHandle) { return true; }

bool QtDisplayDriver::ReadDisplayMode(DisplayMode& mode) {
  if (!ReadScreenMode(mode)) return false;
  bytesPerPixel_ = noxa::BytesPerPixel(mode.bitsPerPixel);
  return true;
}

// Reads the screen only while no mode has given a size yet; a failed read leaves 0.
int QtDisplayDriver::BytesPerPixel() {
  DisplayMode mode;
  if (bytesPerPixel_ == 0 && ReadScreenMode(mode)) bytesPerPixel_ = noxa::BytesPerPixel(mode.bitsPerPixel);
  return bytesPerPixel_;
}

std::unique_ptr<PrimarySurface> QtDisplayDriver::CreatePrimarySurface() {
  // The view is held through a QPointer, so a view already destroyed gives no primary surface.
  if (!view_) return nullptr;
  return std::make_unique<QtPrimarySurface>(*view_, BytesPerPixel());
}

std::unique_ptr<Clipper> QtDisplayDriver::CreateClipper() { return std::make_unique<QtClipper>(); }

std::unique_ptr<Surface> QtDisplayDriver::CreateSurface(std::int32_t width, std::int32_t height) {
  const int bytesPerPixel = BytesPerPixel();
  // Fewer than 2 bytes per pixel, which includes 0 when there is no screen, is refused, as is any
  // size FrameSizeAllowed rejects. A failed allocation becomes null instead of an exception.
  if (bytesPerPixel < 2 || !FrameSizeAllowed(width, height)) return nullptr;
  try {
    return std::make_unique<MemorySurface>(width, height, bytesPerPixel);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::unique_ptr<Surface> QtDisplayDriver::CreateSurfaceFor(std::int32_t width, std::int32_t height,
                                                           const std::shared_ptr<std::uint8_t[]>& pixels,
                                                           std::int64_t size) {
  const int bytesPerPixel = BytesPerPixel();
  if (bytesPerPixel < 2 || !FrameSizeAllowed(width, height)) return nullptr;
  try {
    return MemorySurface::For(width, height, bytesPerPixel, pixels, size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::unique_ptr<DisplayDriver> QtDisplayPlatform::CreateDriver() {
  if (!QGuiApplication::primaryScreen()) return nullptr;
  return std::make_unique<QtDisplayDriver>(view_);
}

}  // namespace noxa
