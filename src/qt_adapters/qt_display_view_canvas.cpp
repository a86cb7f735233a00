#include "qt_adapters/qt_display_view_canvas.h"

#include <QBrush>
#include <QPixmap>
#include <QScreen>
#include <QString>

namespace noxa {

// The painter's font is left as the view's default. (Unsmoothed letters would
// look closer to a desktop bitmap font, but Qt 6.4 draws them wrongly on a
// 16-bit X display: a second copy appears half a row to the right.)
QtViewCanvas::QtViewCanvas(QWidget& view, QPainter& painter, QtPrimarySurface::PaintScope* scope)
    : view_(view), painter_(painter), scope_(scope) {}

void QtViewCanvas::BeforeDrawing() {
  if (scope_) scope_->DrawHeldBlack();
}

Point QtViewCanvas::ClientToScreen(Point client) const {
  const QPoint global = view_.mapToGlobal(QPoint(client.x, client.y));
  return Point{global.x(), global.y()};
}

Extent QtViewCanvas::CurrentScreenSize() const {
  const QScreen* screen = view_.screen();
  if (!screen) return {};
  const QSize size = screen->size();
  return {size.width(), size.height()};
}

void QtViewCanvas::SetTextColor(Rgb colour) { painter_.setPen(QColor(colour.red, colour.green, colour.blue)); }

void QtViewCanvas::SetTransparentBackground() { painter_.setBackgroundMode(Qt::TransparentMode); }

void QtViewCanvas::TextOut(int x, int y, std::string_view text) {
  // Qt places text by its baseline; the caller gives the top-left corner.
  BeforeDrawing();
  const int ascent = painter_.fontMetrics().ascent();
  painter_.drawText(x, y + ascent, QString::fromLatin1(text.data(), qsizetype(text.size())));
}

}  // namespace noxa

namespace noxa {
namespace {

QColor ToQColor(Rgb colour) { return QColor(colour.red, colour.green, colour.blue); }

QRect ToQRect(const Rect& area) {
  return QRect(QPoint(area.left, area.top), QSize(area.right - area.left, area.bottom - area.top));
}

}  // namespace

void QtViewCanvas::FillRect(const Rect& area, Rgb colour) {
  BeforeDrawing();
  painter_.fillRect(ToQRect(area), ToQColor(colour));
}

// One tile of four squares, repeated from the client corner (the brush's
// origin) across the area.
void QtViewCanvas::FillCheckerboard(const Rect& area, int side, Rgb first, Rgb second) {
  if (side <= 0) return FillRect(area, first);
  BeforeDrawing();
  QPixmap tile(2 * side, 2 * side);
  tile.fill(ToQColor(first));
  QPainter tilePainter(&tile);
  tilePainter.fillRect(side, 0, side, side, ToQColor(second));
  tilePainter.fillRect(0, side, side, side, ToQColor(second));
  tilePainter.end();
  painter_.setBrushOrigin(0, 0);
  painter_.fillRect(ToQRect(area), QBrush(tile));
}

}  // namespace noxa
