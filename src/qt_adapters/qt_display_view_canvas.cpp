#include "qt_adapters/qt_display_view_canvas.h"

#include <QString>

namespace noxa {

// The painter's font is left as the view's default. (Unsmoothed letters would
// look closer to a desktop bitmap font, but Qt 6.4 draws them wrongly on a
// 16-bit X display: a second copy appears half a row to the right.)
QtViewCanvas::QtViewCanvas(QWidget& view, QPainter& painter) : view_(view), painter_(painter) {}

Point QtViewCanvas::ClientToScreen(Point client) const {
  const QPoint global = view_.mapToGlobal(QPoint(client.x, client.y));
  return Point{global.x(), global.y()};
}

void QtViewCanvas::SetTextColor(Rgb colour) { painter_.setPen(QColor(colour.red, colour.green, colour.blue)); }

void QtViewCanvas::SetTransparentBackground() { painter_.setBackgroundMode(Qt::TransparentMode); }

void QtViewCanvas::TextOut(int x, int y, std::string_view text) {
  // Qt places text by its baseline; the caller gives the top-left corner.
  const int ascent = painter_.fontMetrics().ascent();
  painter_.drawText(x, y + ascent, QString::fromLatin1(text.data(), qsizetype(text.size())));
}

}  // namespace noxa
