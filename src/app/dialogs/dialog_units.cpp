/*
 * Converts layouts given in dialog units into pixels for one font. BaseUnitsOf measures the font
 * once, and DialogUnitsToPixels scales by a quarter of the average character width across and an
 * eighth of the line height down.
 */
#include "app/dialogs/dialog_units.h"

#include <QFontMetrics>

namespace noxa::shell {
namespace {

// Rounds to the nearest pixel for non-negative input. For example, 7 units at a width of 7 gives
// (49 + 2) / 4 = 12.
int Scale(int value, int numerator, int denominator) { return (value * numerator + denominator / 2) / denominator; }

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect DialogUnitsToPixels(const QRect& units, const DialogBaseUnits& base) {
  const int left = Scale(units.left(), base.averageCharWidth, 4);
  const int top = Scale(units.top(), base.charHeight, 8);
  // Both edges are scaled and the size is their difference, so controls that touch in units still
  // touch in pixels.
  const int right = Scale(units.left() + units.width(), base.averageCharWidth, 4);
  const int bottom = Scale(units.top() + units.height(), base.charHeight, 8);
  return QRect(left, top, right - left, bottom - top);
}

QSize DialogUnitsToPixels(const QSize& units, const DialogBaseUnits& base) {
  return {Scale(units.width(), base.averageCharWidth, 4), Scale(units.height(), base.charHeight, 8)};
}

}  // namespace noxa::shell
