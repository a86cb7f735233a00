#include "tool/transparent_colour.h"

#include <QColor>
#include <QRegularExpression>

namespace noxa::tool {

std::optional<QRgb> ParseColour(const QString& text) {
  static const QRegularExpression triple("^\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*$");
  static const QRegularExpression hex("^[0-9a-fA-F]{6}$");
  if (const auto match = triple.match(text); match.hasMatch()) {
    const int red = match.captured(1).toInt(), green = match.captured(2).toInt(), blue = match.captured(3).toInt();
    if (red > 255 || green > 255 || blue > 255) return std::nullopt;
    return qRgb(red, green, blue);
  }
  const QColor colour = QColor::fromString(hex.match(text).hasMatch() ? "#" + text : text);
  if (!colour.isValid()) return std::nullopt;
  return colour.rgb();
}

}  // namespace noxa::tool
