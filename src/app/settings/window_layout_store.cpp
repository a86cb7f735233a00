/*
 * Stores the main window's dock state as the opaque bytes from QMainWindow::saveState, tagged with
 * kLayoutVersion. Restoring refuses bytes of any other version.
 */
#include "app/settings/window_layout_store.h"

#include <QMainWindow>
#include <QToolBar>

namespace noxa::shell {
namespace {

constexpr const char* kLayoutKey = "Window/Docks";
// Raised whenever the docks change in a way an older layout would misplace.
constexpr int kLayoutVersion = 1;

}  // namespace

QByteArray LoadDockLayout(QSettings& settings) { return settings.value(QString::fromLatin1(kLayoutKey)).toByteArray(); }

void SaveDockLayout(QSettings& settings, const QByteArray& layout) {
  settings.setValue(QString::fromLatin1(kLayoutKey), layout);
  settings.sync();
}

QByteArray DockLayoutOf(const QMainWindow& window) { return window.saveState(kLayoutVersion); }

bool RestoreDockLayout(QMainWindow& window, QToolBar& toolBar, const QByteArray& layout) {
  // restoreState returns false for another version or unreadable data. An empty layout is turned
  // away before restoreState is called.
  if (layout.isEmpty() || !window.restoreState(layout, kLayoutVersion)) return false;
  // Adding the toolbar after the restore puts it back along the top, whatever the stored state
  // said.
  window.addToolBar(Qt::TopToolBarArea, &toolBar);
  toolBar.show();
  return true;
}

}  // namespace noxa::shell
