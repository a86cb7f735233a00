#include "platform/qt_display_view_canvas.h"

#include <QString>

namespace noxa {

QtViewCanvas::QtViewCanvas(QWidget& view, QPainter& painter) : view_(view), painter_(painter) {
  // Letters in plain colour, as a desktop's bitmap font draws them, so the
  // dark copy shows as a clean edge.
  QFont font = painter_.font();
  font.setStyleStrategy(QFont::NoAntialias);
  painter_.setFont(font);
}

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
