#pragma once
// The display platform as the core sees it: a driver object that reports the
// display mode and makes surfaces, the primary surface (the screen), and the
// clipper that limits blits to the main window. The Qt shell implements them
// over QScreen and the view widget; tests implement them with fakes that fail
// where a test says.

#include <cstdint>
#include <memory>
#include <span>

#include "ports/surface.h"

namespace noxa {

// An opaque handle to the main frame window.
using WindowHandle = void*;

struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
  std::int32_t x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct DisplayMode {
  std::int32_t width = 0, height = 0;
  std::uint32_t bitsPerPixel = 0;
  std::uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
};

class Clipper {
 public:
  virtual ~Clipper() = default;
  // Makes the clipper follow the given window; false on failure.
  virtual bool SetWindow(WindowHandle window) = 0;
};

// The visible screen. Rectangles passed to Blit are in screen coordinates.
class PrimarySurface {
 public:
  virtual ~PrimarySurface() = default;
  virtual bool SetClipper(Clipper& clipper) = 0;
  virtual bool IsLost() const = 0;
  virtual void Restore() = 0;
  // Copies `source` of `surface` to `destination`, stretched with
  // nearest-neighbour sampling when the two differ in size.
  virtual bool Blit(const Rect& destination, Surface& surface, const Rect& source) = 0;
  // Blit, but the screen stays as it is under every source pixel that
  // `hidden` marks: one byte a pixel of the surface, rows of its width from
  // the top, non-zero for hidden. False when `hidden` is shorter than that.
  virtual bool BlitMasked(const Rect& destination, Surface& surface, const Rect& source,
                          std::span<const std::uint8_t> hidden) = 0;
  // For a screen whose device pixels are not its coordinate units:
  // `destination` is in device pixels counted from the view's client corner,
  // which lies on a whole device pixel. Blit, or BlitMasked when `hidden` is
  // not empty. A screen that cannot address its device pixels draws nothing.
  virtual bool BlitDevicePixels(const Rect& /*destination*/, Surface& /*surface*/, const Rect& /*source*/,
                                std::span<const std::uint8_t> /*hidden*/) {
    return false;
  }
};

// Stands in for the display driver object: every call may fail.
class DisplayDriver {
 public:
  virtual ~DisplayDriver() = default;
  // Ties the driver to the main window, which alone may draw on the screen.
  virtual bool AttachToWindow(WindowHandle window) = 0;
  virtual bool ReadDisplayMode(DisplayMode& mode) = 0;
  virtual std::unique_ptr<PrimarySurface> CreatePrimarySurface() = 0;
  virtual std::unique_ptr<Clipper> CreateClipper() = 0;
  // An offscreen surface in the display's pixel format, or null.
  virtual std::unique_ptr<Surface> CreateSurface(std::int32_t width, std::int32_t height) = 0;
  // True when the driver's surfaces are never lost and their locks never
  // fail. Only then may a frame's surface share the frame's pixel buffer
  // (CreateSurfaceFor): a surface that can be lost must be refilled from a
  // buffer that the loss left alone, and a failed lock must leave the
  // surface as it was, not showing the buffer's new frame.
  virtual bool SurfacesKeepMemory() const { return false; }
  // CreateSurface for a frame whose pixels are `size` bytes at `pixels`, rows
  // of the display's format back to back; asked only of a driver whose
  // surfaces keep their memory. It may lay the surface over that memory when
  // its rows would fall there as they are: uploading those pixels then has
  // nothing to copy. The surface keeps the memory alive.
  virtual std::unique_ptr<Surface> CreateSurfaceFor(std::int32_t width, std::int32_t height,
                                                    const std::shared_ptr<std::uint8_t[]>& /*pixels*/,
                                                    std::int64_t /*size*/) {
    return CreateSurface(width, height);
  }
};

// Makes the driver object; null when the display cannot be reached.
class DisplayPlatform {
 public:
  virtual ~DisplayPlatform() = default;
  virtual std::unique_ptr<DisplayDriver> CreateDriver() = 0;
};

}  // namespace noxa
