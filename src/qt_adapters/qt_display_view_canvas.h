#pragma once
// The view's side of a paint on Qt: screen positions of the client area and
// text drawn with the view's painter in its default font.

#include <QPainter>
#include <QWidget>

#include "display/view_painting.h"

namespace noxa {

class QtViewCanvas : public ViewCanvas {
 public:
  // Both must outlive the canvas; `painter` is active on `view`.
  QtViewCanvas(QWidget& view, QPainter& painter);

  Point ClientToScreen(Point client) const override;
  void SetTextColor(Rgb colour) override;
  void SetTransparentBackground() override;
  void TextOut(int x, int y, std::string_view text) override;
  void FillRect(const Rect& area, Rgb colour) override;
  void FillCheckerboard(const Rect& area, int side, Rgb first, Rgb second) override;

 private:
  QWidget& view_;
  QPainter& painter_;
};

}  // namespace noxa
