// Undo and Redo: the model takes a change back or makes it again, and the
// menu items name the change they would take back or make again.

#include "app/editing/window_editing.h"

#include <QAction>

#include "app/editing/editing_window.h"
#include "app/window/command_table.h"

namespace noxa::shell {

void WindowEditing::UpdateEditCommands() {
  const EditedFrameSet* set = edit_.Set();
  const bool canUndo = set && set->CanUndo();
  const bool canRedo = set && set->CanRedo();
  if (QAction* undo = window_.CommandAction(kIdUndo)) {
    undo->setEnabled(canUndo);
    undo->setText(canUndo ? QStringLiteral("&Undo %1\tCtrl+Z").arg(QString::fromStdString(set->UndoName()))
                          : QStringLiteral("&Undo\tCtrl+Z"));
  }
  if (QAction* redo = window_.CommandAction(kIdRedo)) {
    redo->setEnabled(canRedo);
    redo->setText(canRedo ? QStringLiteral("&Redo %1\tCtrl+Y").arg(QString::fromStdString(set->RedoName()))
                          : QStringLiteral("&Redo\tCtrl+Y"));
  }
  if (QAction* save = window_.CommandAction(kIdSaveFrameSet)) save->setEnabled(edit_.Unsaved());
}

void WindowEditing::OnUndo() {
  EditedFrameSet* set = edit_.Set();
  if (set == nullptr || !set->Undo()) return;
  ShowEditedSet();
}

void WindowEditing::OnRedo() {
  EditedFrameSet* set = edit_.Set();
  if (set == nullptr || !set->Redo()) return;
  ShowEditedSet();
}

}  // namespace noxa::shell
