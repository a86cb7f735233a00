#pragma once
// Keeps where the user left the window's docks (their size, side, and
// whether they float or are shown) in the program's settings, value
// "Window/Docks". The toolbar is in that state too, but every run starts it
// docked along the top, where the window first puts it.

#include <QByteArray>
#include <QSettings>

class QMainWindow;
class QToolBar;

namespace noxa::shell {

// The docks' layout as stored; empty when none was.
QByteArray LoadDockLayout(QSettings& settings);
void SaveDockLayout(QSettings& settings, const QByteArray& layout);

// The docks' layout of `window` as it is now, to be stored.
QByteArray DockLayoutOf(const QMainWindow& window);
// Puts `window`'s docks where `layout` says and `toolBar` back along the top,
// shown. False, changing nothing, for a layout of another version or none.
bool RestoreDockLayout(QMainWindow& window, QToolBar& toolBar, const QByteArray& layout);

}  // namespace noxa::shell
