/*
 * Reads and writes a ViewLook under the settings group "View". Each value is read with the default
 * look's field as the fallback, and numbers are range-checked. So a missing, unrecognised or
 * out-of-range value keeps the default. Saving writes all six values and syncs at once.
 */
#include "app/settings/view_look_store.h"

#include <QColor>

namespace noxa::shell {
namespace {

constexpr const char* kGroup = "View";
// The order must match ViewBackdrop's values: BackdropName indexes this array by the enum, and
// BackdropNamed turns an index back into the enum.
constexpr const char* kBackdropNames[] = {"black", "checkerboard", "colour"};

QString BackdropName(ViewBackdrop backdrop) { return QString::fromLatin1(kBackdropNames[int(backdrop)]); }

ViewBackdrop BackdropNamed(const QString& name, ViewBackdrop otherwise) {
  // The match is exact and case-sensitive; "Black", for example, falls back to `otherwise`.
  for (int i = 0; i < 3; ++i) {
    if (name == QLatin1String(kBackdropNames[i])) return ViewBackdrop(i);
  }
  return otherwise;
}

// A whole number of `settings` within 0 and `highest`, or `otherwise`.
int ReadNumber(QSettings& settings, const char* key, int highest, int otherwise) {
  bool ok = false;
  const int value = settings.value(QString::fromLatin1(key)).toInt(&ok);
  // toInt clears ok for text that is not a number. A stored "70000" for WordKey exceeds 0xFFFF and
  // yields the default, so the later narrowing cast never wraps.
  return ok && value >= 0 && value <= highest ? value : otherwise;
}

}  // namespace

ViewLook LoadViewLook(QSettings& settings) {
  ViewLook look;
  settings.beginGroup(QString::fromLatin1(kGroup));
  look.backdrop = BackdropNamed(settings.value(QStringLiteral("Background")).toString(), look.backdrop);
  // An unreadable string gives an invalid QColor, which leaves the default colour in place.
  const QColor colour(settings.value(QStringLiteral("BackgroundColour")).toString());
  if (colour.isValid()) {
    look.colour = {std::uint8_t(colour.red()), std::uint8_t(colour.green()), std::uint8_t(colour.blue())};
  }
  // Passing the default to value() keeps it when the key is missing.
  look.keyTransparent = settings.value(QStringLiteral("KeyTransparent"), look.keyTransparent).toBool();
  look.wordKey = std::uint16_t(ReadNumber(settings, "WordKey", 0xFFFF, look.wordKey));
  look.indexKey = std::uint8_t(ReadNumber(settings, "IndexKey", 0xFF, look.indexKey));
  look.statusLine = settings.value(QStringLiteral("StatusText"), look.statusLine).toBool();
  settings.endGroup();
  return look;
}

void SaveViewLook(QSettings& settings, const ViewLook& look) {
  settings.beginGroup(QString::fromLatin1(kGroup));
  settings.setValue(QStringLiteral("Background"), BackdropName(look.backdrop));
  settings.setValue(QStringLiteral("BackgroundColour"),
                    QColor(look.colour.red, look.colour.green, look.colour.blue).name());
  settings.setValue(QStringLiteral("KeyTransparent"), look.keyTransparent);
  settings.setValue(QStringLiteral("WordKey"), int(look.wordKey));
  settings.setValue(QStringLiteral("IndexKey"), int(look.indexKey));
  settings.setValue(QStringLiteral("StatusText"), look.statusLine);
  settings.endGroup();
  settings.sync();
}

}  // namespace noxa::shell
