#pragma once
// The screen as the viewer blits to it: the view widget. Blits land only
// while the view paints (inside a PaintScope), through the view's painter;
// the view's own rectangle is the clip, since a widget paints only itself.
//
// The black of a cleared surface (the background) is held back until the
// next drawing, so that the part a frame then covers is not filled only to be
// drawn over: every paint fills the view's background, and a frame most of it.

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "ports/display_driver.h"
#include "ports/surface.h"

class QPainter;

namespace noxa {

class QtPrimarySurface : public PrimarySurface {
 public:
  // `bytesPerPixel` (2, 3 or 4) is the display's: the layout of every surface
  // blitted here.
  QtPrimarySurface(QWidget& view, int bytesPerPixel);

  bool SetClipper(Clipper& clipper) override;
  bool IsLost() const override { return false; }
  void Restore() override {}
  // Draws `source` of `surface` stretched to `destination` (screen
  // coordinates) with nearest-neighbour sampling. False outside a paint,
  // for a lost or locked surface, or a source rectangle outside the surface.
  bool Blit(const Rect& destination, Surface& surface, const Rect& source) override;
  bool BlitMasked(const Rect& destination, Surface& surface, const Rect& source,
                  std::span<const std::uint8_t> hidden) override;
  // Draws with the painter's units set to the screen's device pixels, from
  // the view's corner on the nearest whole device pixel, so that a whole
  // factor stays whole on a scaled screen.
  bool BlitDevicePixels(const Rect& destination, Surface& surface, const Rect& source,
                        std::span<const std::uint8_t> hidden) override;

  // Lends the view's painter to the surface for the length of one paint.
  class PaintScope {
   public:
    PaintScope(PrimarySurface* surface, QPainter& painter);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    // Draws any black held back; to be called before drawing on the painter
    // by other means (the view's texts and fills).
    void DrawHeldBlack();

   private:
    QtPrimarySurface* surface_;
  };

 private:
  bool CanBlit(const Rect& destination, Surface& surface, const Rect& source) const;
  bool LockHoldsSurface(const SurfaceLock& lock, const Surface& surface) const;
  // The destination in the view's coordinates.
  QRect TargetOf(const Rect& destination) const;
  // Fills the black held back, but for what `coveredNext` is about to cover.
  void DrawHeldBlack(const QRect& coveredNext = QRect());
  void MakeOpaque(const QRect& target);
  // `source` of the surface as an image with an alpha channel, clear at the
  // pixels `hidden` marks; null when the surface cannot be read.
  QImage MaskedCopy(Surface& surface, const Rect& source, std::span<const std::uint8_t> hidden) const;

  QPointer<QWidget> view_;
  int bytesPerPixel_;
  QPainter* painter_ = nullptr;
  QRect heldBlack_;  // in the view's coordinates; empty when none is held
};

}  // namespace noxa
