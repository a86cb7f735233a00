#pragma once
// The --transparent option: pixels of one colour made fully transparent in
// the pictures noxatool writes, and the colour pack gives fully transparent
// pixels back.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QImage>
#include <QString>
#include <optional>

namespace noxa::tool {

// The option as every command that takes it shows it.
QCommandLineOption TransparentOption(const QString& what);

// "#ff00ff", "ff00ff", "255,0,255" or a colour name Qt knows ("magenta").
std::optional<QRgb> ParseColour(const QString& text);

// The option's colour into `colour` when it is given. False, after one
// error line for `command`, when it is not a colour.
bool ReadTransparentOption(const QCommandLineParser& parser, const QCommandLineOption& option, const QString& command,
                           std::optional<QRgb>& colour);

// Colours are compared at the 5-6-5 precision of the game's 16-bit words,
// so "#ff00ff" finds the magenta the files store, which widens to
// (255, 3, 255).
bool SameStoredColour(QRgb a, QRgb b);

// Every pixel of `colour` becomes fully transparent; the image becomes
// ARGB32 (non-premultiplied, so the other pixels keep their colours exactly).
void MakeTransparent(QImage& image, QRgb colour);

}  // namespace noxa::tool
