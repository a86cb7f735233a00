#pragma once
// The --transparent option, read from the command line (the pixels it
// names are made transparent by encoders/transparent_pixels.h).

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QImage>
#include <QString>
#include <optional>

#include "encoders/transparent_pixels.h"

namespace noxa::tool {

// The option as every command that takes it shows it.
QCommandLineOption TransparentOption(const QString& what);

// "#ff00ff", "ff00ff", "255,0,255" or a colour name Qt knows ("magenta").
std::optional<QRgb> ParseColour(const QString& text);

// The option's colour into `colour` when it is given. False, after one
// error line for `command`, when it is not a colour.
bool ReadTransparentOption(const QCommandLineParser& parser, const QCommandLineOption& option, const QString& command,
                           std::optional<QRgb>& colour);

}  // namespace noxa::tool
