// Changes not saved before something would drop them: the question before
// Open, the folder's files, Reload and closing, and a change on disk read
// again only with the user's leave.

#include "app/editing/window_editing.h"

#include <QFile>
#include <QFileInfo>

#include "app/editing/editing_window.h"
#include "app/window/nox_view.h"
#include "viewer/changed_set_view.h"
#include "viewer/viewer_state.h"

namespace noxa::shell {

namespace {

QString FileNameOf(const ViewerState& state) { return QFileInfo(QFile::decodeName(state.filePath.c_str())).fileName(); }

}  // namespace

// The set as read is shown again before the model goes, so that whatever
// the command that follows leaves on show (a cancelled Open leaves it all)
// is the file as read, and a later change starts from it.
void WindowEditing::DropChanges() {
  if (edit_.Active()) {
    if (View()) View()->ForgetKeyMask();
    noxa::ShowFileAsOpened(state_, ui_, edit_.FileAsOpened(), edit_.SetAsOpened());
  }
  edit_.Forget();
  window_.RefreshCaption();
  window_.FollowFileOnShow();
}

bool WindowEditing::MayDropChanges() {
  if (!edit_.Unsaved()) return true;
  switch (prompts_.askUnsaved(Owner(), FileNameOf(state_))) {
    case UnsavedAnswer::Save: return SaveFrameSet();
    case UnsavedAnswer::Discard: DropChanges(); return true;
    case UnsavedAnswer::Cancel: break;
  }
  return false;
}

// The window's own save is no change from outside; another program's change
// is read again, unless it would drop changes the user wants to keep.
void WindowEditing::FileChangedOnDisk() {
  const QString path = QFile::decodeName(state_.filePath.c_str());
  if (edit_.Active() && edit_.IsOwnWrite(path)) {
    window_.WatchFileOnShow(path);
    return;
  }
  if (edit_.Unsaved()) {
    if (!prompts_.askReloadChanged(Owner(), FileNameOf(state_))) return;
    DropChanges();
  }
  window_.ReloadFileOnShow();
}

}  // namespace noxa::shell
