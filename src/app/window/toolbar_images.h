#pragma once
// The toolbar's button images, drawn by the program itself: twelve images of
// 16 x 15 pixels in the order of the buttons. Button face shows through the
// transparent pixels.

#include <QColor>
#include <QImage>
#include <QPalette>

namespace noxa::shell {

inline constexpr int kToolbarImageWidth = 16;
inline constexpr int kToolbarImageHeight = 15;
inline constexpr int kToolbarImageCount = 12;

// `slot` counts buttons from 1; a slot out of range yields a blank image.
QImage ToolbarImage(int slot);

// The image as it shows on a toolbar of `palette`. On a light window colour
// it is ToolbarImage(slot) as it is. On a dark one, the picture's edge pixels
// that would hardly stand out from the window colour (contrast under 3:1:
// the black outlines, the navy arrows, the dark red paw) are drawn in the
// palette's window text colour instead, so the shapes stay visible.
QImage ToolbarImage(int slot, const QPalette& palette);

// The contrast ratio of two colours by their relative luminance: 1 for the
// same, 21 for black against white.
double ContrastRatio(QColor first, QColor second);

// A picture given as rows of palette letters ('.' is transparent), scaled up
// by `scale`. Rows shorter than the widest are padded with transparency.
QImage ImageFromRows(const char* const* rows, int rowCount, int scale = 1);

}  // namespace noxa::shell
