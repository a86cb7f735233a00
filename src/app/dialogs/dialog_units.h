#pragma once
// Dialog layouts are given in dialog units: a horizontal unit is a quarter of
// the font's average character width, a vertical unit an eighth of its height.

#include <QFont>
#include <QRect>
#include <QSize>

namespace noxa::shell {

struct DialogBaseUnits {
  int averageCharWidth = 0;
  int charHeight = 0;
};

// The base units of `font`: the average width of the 52 Latin letters,
// rounded, and the line height.
DialogBaseUnits BaseUnitsOf(const QFont& font);

QRect DialogUnitsToPixels(const QRect& units, const DialogBaseUnits& base);
QSize DialogUnitsToPixels(const QSize& units, const DialogBaseUnits& base);

}  // namespace noxa::shell
