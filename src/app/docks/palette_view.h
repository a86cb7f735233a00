#pragma once
// The 256 entries of a paletted set as 16 x 16 swatches, each in the colour
// PNG export gives it; the pointer over a swatch names its entry.

#include <QWidget>

#include "format/containers/frame_table.h"

namespace noxa::shell {

class PaletteView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSwatch = 12;  // pixels a side
  static constexpr int kColumns = 16;

  explicit PaletteView(QWidget* parent = nullptr);

  void SetPalette(const Palette& palette);
  const Palette& Entries() const { return palette_; }
  // The entry under `point`, or -1 beside the swatches.
  static int EntryAt(QPoint point);
  // The middle of entry `index`'s swatch.
  static QPoint SwatchCentre(int index);

  QSize sizeHint() const override;

 signals:
  // -1 when the pointer leaves the swatches.
  void entryHovered(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  Palette palette_{};
};

}  // namespace noxa::shell
