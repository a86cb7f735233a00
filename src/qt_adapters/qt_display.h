#pragma once
// The display platform on Qt: the mode comes from the primary QScreen, the
// offscreen surfaces live in memory at the display's bytes per pixel, and the
// primary surface is the view widget.

#include <QPointer>
#include <QWidget>

#include "ports/display_driver.h"

namespace noxa {

// Follows the window it is given; blits are clipped by the view itself.
class QtClipper : public Clipper {
 public:
  bool SetWindow(WindowHandle window) override;
  WindowHandle Window() const { return window_; }

 private:
  WindowHandle window_ = nullptr;
};

class QtDisplayDriver : public DisplayDriver {
 public:
  explicit QtDisplayDriver(QWidget& view);

  bool AttachToWindow(WindowHandle window) override;
  // False when there is no screen.
  bool ReadDisplayMode(DisplayMode& mode) override;
  std::unique_ptr<PrimarySurface> CreatePrimarySurface() override;
  std::unique_ptr<Clipper> CreateClipper() override;
  // Null for a negative size, one above the pixel buffer limit, or when
  // memory is short.
  std::unique_ptr<Surface> CreateSurface(std::int32_t width, std::int32_t height) override;
  // Its surfaces are main memory that nothing takes back, and a lock fails
  // only for want of memory.
  bool SurfacesKeepMemory() const override { return true; }
  std::unique_ptr<Surface> CreateSurfaceFor(std::int32_t width, std::int32_t height,
                                            const std::shared_ptr<std::uint8_t[]>& pixels, std::int64_t size) override;

 private:
  int BytesPerPixel();

  QPointer<QWidget> view_;
  int bytesPerPixel_ = 0;  // of the mode last read; 0 until then
};

class QtDisplayPlatform : public DisplayPlatform {
 public:
  // `view` is the widget the primary surface paints on.
  explicit QtDisplayPlatform(QWidget& view) : view_(view) {}
  // Null when the application has no screen.
  std::unique_ptr<DisplayDriver> CreateDriver() override;

 private:
  QWidget& view_;
};

}  // namespace noxa
