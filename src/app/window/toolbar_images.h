#pragma once
// The toolbar's button images, drawn by the program itself: twelve images of
// 16 x 15 pixels in the order of the buttons. Button face shows through the
// transparent pixels.

#include <QImage>

namespace noxa::shell {

inline constexpr int kToolbarImageWidth = 16;
inline constexpr int kToolbarImageHeight = 15;
inline constexpr int kToolbarImageCount = 12;

// `slot` counts buttons from 1; a slot out of range yields a blank image.
QImage ToolbarImage(int slot);

// A picture given as rows of palette letters ('.' is transparent), scaled up
// by `scale`. Rows shorter than the widest are padded with transparency.
QImage ImageFromRows(const char* const* rows, int rowCount, int scale = 1);

}  // namespace noxa::shell
