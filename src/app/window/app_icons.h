#pragma once
// The program's icons, drawn by the program itself: the application icon
// (main window and About box) and the picture shown on each side of the
// About box's notice.

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace noxa::shell {

inline constexpr int kIconSize = 32;

QIcon ApplicationIcon();
// The application icon drawn at `size` x `size` pixels; it needs no display,
// so the build draws the installed icons with it.
QImage ApplicationIconImage(int size);
QPixmap ApplicationIconPixmap();
QPixmap NoticeIconPixmap();

}  // namespace noxa::shell
