/*
 * Paints the application icon with QPainter, and builds the notice picture from character rows.
 */
#include "app/window/app_icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/window/toolbar_images.h"

namespace noxa::shell {
namespace {

// A framed landscape: what the program shows.
void PaintPicture(QPainter& p) {
  // The coordinates are in a 32-unit square; ApplicationIconImage scales that square to the size
  // asked for.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x40, 0x40, 0x40));
  p.drawRect(1, 3, 30, 26);
  QLinearGradient sky(0, 5, 0, 20);
  sky.setColorAt(0, QColor(0x20, 0x60, 0xd0));
  sky.setColorAt(1, QColor(0xa0, 0xd0, 0xff));
  p.setBrush(sky);
  p.drawRect(3, 5, 26, 22);
  p.setBrush(QColor(0xff, 0xe0, 0x20));
  p.drawEllipse(QPoint(22, 11), 3, 3);
  QPainterPath hills;
  hills.moveTo(3, 27);
  hills.lineTo(3, 20);
  hills.quadTo(10, 13, 17, 20);
  hills.quadTo(23, 16, 29, 21);
  hills.lineTo(29, 27);
  hills.closeSubpath();
  p.setBrush(QColor(0x20, 0x90, 0x30));
  p.drawPath(hills);
}

}  // namespace

QImage ApplicationIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Example: a size of 64 gives a scale of 2, so the dark frame at (1,3) with size 30x26 covers
  // (2,6) to (62,58).
  painter.scale(size / double(kIconSize), size / double(kIconSize));
  PaintPicture(painter);
  return image;
}

// Drawn at kIconSize, so no scaling happens.
QPixmap ApplicationIconPixmap() { return QPixmap::fromImage(ApplicationIconImage(kIconSize)); }

QIcon ApplicationIcon() { return QIcon(ApplicationIconPixmap()); }

QPixmap NoticeIconPixmap() {
  // Sixteen rows of sixteen characters each, made only of "." and "m", handed to ImageFromRows.
  static constexpr const char* kPaw[] = {
      "................", "....mm....mm....", "...mmmm..mmmm...", "...mmmm..mmmm...",
      ".mm.mm....mm.mm.", "mmmm........mmmm", "mmmm..mmmm..mmmm", ".mm..mmmmmm..mm.",
      "....mmmmmmmm....", "...mmmmmmmmmm...", "...mmmmmmmmmm...", "...mmmmmmmmmm...",
      "....mmmmmmmm....", ".....mm..mm.....", "................", "................"};
  return QPixmap::fromImage(ImageFromRows(kPaw, 16, 2));
}

}  // namespace noxa::shell
