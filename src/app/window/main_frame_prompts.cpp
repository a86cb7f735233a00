// The status bar's prompts: the prompt of the menu item or toolbar button
// under the pointer, the idle text once it leaves, and nothing over a
// separator or a popup's title.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusTipEvent>

#include "app/window/main_frame.h"
#include "app/window/status_panes.h"

using noxa::shell::CommandRow;

bool CMainFrame::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    if (panes_) {
      const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
      // While a menu is open, a popup title or a separator has no prompt:
      // the pane is empty rather than idle.
      tip.isEmpty() && !MenuIsOpen() ? panes_->ShowIdle() : panes_->ShowPrompt(tip);
    }
    return true;
  }
  // A theme changed while the program runs: the pictures follow its colours.
  if (event->type() == QEvent::PaletteChange) DrawToolBarImages();
  return QMainWindow::event(event);
}

// Whether a popup menu is open, or an item of the menu bar is active.
bool CMainFrame::MenuIsOpen() const {
  return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr || menuBar()->activeAction() != nullptr;
}

// Toolbar buttons show their prompt while the pointer is over them, docked
// or floating, and a tooltip only where the command has one.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  // Qt highlights no separator, and tells nobody the pointer is on one.
  if (auto* menu = qobject_cast<QMenu*>(watched); menu && event->type() == QEvent::MouseMove && panes_) {
    const QAction* under = menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (under == nullptr || under->isSeparator()) panes_->ShowPrompt(QString());
    return QMainWindow::eventFilter(watched, event);
  }
  const auto found = buttonRows_.find(watched);
  if (found == buttonRows_.end() || !panes_) return QMainWindow::eventFilter(watched, event);
  const CommandRow& row = *found->second;
  switch (event->type()) {
    case QEvent::ToolTip:
      if (row.tooltip == nullptr) return true;
      break;
    case QEvent::Enter: panes_->ShowPrompt(QString::fromLatin1(row.prompt)); break;
    case QEvent::Leave: panes_->ShowIdle(); break;
    default: break;
  }
  return QMainWindow::eventFilter(watched, event);
}
