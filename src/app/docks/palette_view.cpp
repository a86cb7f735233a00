/*
 * Paints a 16 x 16 grid of swatches from the stored palette and reports the entry under the
 * pointer as it moves, -1 once it leaves. EntryAt and SwatchCentre map between widget positions
 * and entry indices in opposite directions.
 */
#include "app/docks/palette_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "format/pixels/pixel_format.h"

namespace noxa::shell {

PaletteView::PaletteView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  // The fixed size is 16 × 12 = 192 pixels a side.
  setFixedSize(sizeHint());
}

void PaletteView::SetPalette(const Palette& palette) {
  palette_ = palette;
  update();
}

int PaletteView::EntryAt(QPoint point) {
  // Negatives are refused before dividing because integer division truncates toward zero: x = -5
  // would otherwise give column 0.
  if (point.x() < 0 || point.y() < 0) return -1;
  const int column = point.x() / kSwatch, row = point.y() / kSwatch;
  // The grid is square, so kColumns bounds rows too. For example, (30, 13) gives column 2, row 1,
  // entry 18.
  if (column >= kColumns || row >= kColumns) return -1;
  return row * kColumns + column;
}

QPoint PaletteView::SwatchCentre(int index) {
  return {(index % kColumns) * kSwatch + kSwatch / 2, (index / kColumns) * kSwatch + kSwatch / 2};
}

QSize PaletteView::sizeHint() const { return {kColumns * kSwatch, kColumns * kSwatch}; }

void PaletteView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int index = 0; index < 256; ++index) {
    const TrueColour c = PaletteEntryToTrueColour(palette_, std::uint8_t(index));
    const QPoint centre = SwatchCentre(index);
    painter.fillRect(centre.x() - kSwatch / 2, centre.y() - kSwatch / 2, kSwatch, kSwatch,
                     QColor(c.red, c.green, c.blue));
  }
}

void PaletteView::mouseMoveEvent(QMouseEvent* event) {
  emit entryHovered(EntryAt(event->position().toPoint()));
  QWidget::mouseMoveEvent(event);
}

void PaletteView::leaveEvent(QEvent* event) {
  emit entryHovered(-1);
  QWidget::leaveEvent(event);
}

}  // namespace noxa::shell
