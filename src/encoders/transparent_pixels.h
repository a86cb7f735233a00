#pragma once
// Pixels of one colour made fully transparent in the pictures written, and
// the colour pack gives fully transparent pixels back.

#include <QImage>

namespace noxa::tool {

// Colours are compared at the 5-6-5 precision of the game's 16-bit words,
// so "#ff00ff" finds the magenta the files store, which widens to
// (255, 3, 255).
bool SameStoredColour(QRgb a, QRgb b);

// Every pixel of `colour` becomes fully transparent; the image becomes
// ARGB32 (non-premultiplied, so the other pixels keep their colours exactly).
void MakeTransparent(QImage& image, QRgb colour);

}  // namespace noxa::tool
