#include "tool/transparent_colour.h"

#include <QColor>
#include <QRegularExpression>

#include "tool/command_line.h"

namespace noxa::tool {

QCommandLineOption TransparentOption(const QString& what) {
  return QCommandLineOption("transparent", what, "COLOR");
}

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

bool ReadTransparentOption(const QCommandLineParser& parser, const QCommandLineOption& option, const QString& command,
                           std::optional<QRgb>& colour) {
  if (!parser.isSet(option)) return true;
  colour = ParseColour(parser.value(option));
  if (!colour) ReportError(command, "--transparent takes a colour such as #ff00ff, 255,0,255 or magenta");
  return colour.has_value();
}

}  // namespace noxa::tool
