#pragma once
// The view's side of a paint on Qt: screen positions of the client area and
// text drawn with the view's painter in its default font.

#include <QPainter>
#include <QWidget>

#include "display/view_painting.h"
#include "qt_adapters/qt_display_primary_surface.h"

namespace noxa {

class QtViewCanvas : public ViewCanvas {
 public:
  // Both must outlive the canvas; `painter` is active on `view`. The paint's
  // blits, when it has any, go through `scope`: black it holds back is drawn
  // before the canvas draws.
  QtViewCanvas(QWidget& view, QPainter& painter, QtPrimarySurface::PaintScope* scope = nullptr);

  Point ClientToScreen(Point client) const override;
  // The screen the view's window is on now, which follows it across monitors.
  Extent CurrentScreenSize() const override;
  void SetTextColor(Rgb colour) override;
  void SetTransparentBackground() override;
  void TextOut(int x, int y, std::string_view text) override;
  void FillRect(const Rect& area, Rgb colour) override;
  void FillCheckerboard(const Rect& area, int side, Rgb first, Rgb second) override;

 private:
  void BeforeDrawing();

  QWidget& view_;
  QPainter& painter_;
  QtPrimarySurface::PaintScope* scope_;
};

}  // namespace noxa
