// Files dropped on the window. A TBF, TGP or TAF file is opened as Open
// opens it; pictures go into the set on show as one change, which the
// window's editing makes (app/editing/dropped_pictures.cpp). Anything else
// changes nothing, and the message pane says why.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>

#include "app/window/dropped_files.h"
#include "app/window/main_frame.h"
#include "viewer/viewer_state.h"

using noxa::shell::DroppedKind;

namespace {

QString NameOf(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

// Files dragged from a file manager; anything else (text, remote links) is
// not taken.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (!noxa::shell::DroppedLocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QStringList paths = noxa::shell::DroppedLocalFiles(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  TakeDroppedFiles(paths, {});
}

void CMainFrame::TakeDroppedFiles(const QStringList& paths, DropSpot spot) {
  if (paths.isEmpty()) return;
  const Busy busy(*this);
  editing_.ForgetChangeLines();
  noxa::shell::DroppedFile first = noxa::shell::ReadDroppedFile(paths.front());
  if (first.kind == DroppedKind::FrameSet) {
    // As Ctrl+O opens it, its questions first; the files after it are not read.
    if (editing_.MayDropChanges()) emit fileDropped(paths.front());
    UpdateCommandUI();
    return;
  }
  std::vector<noxa::PictureIn> pictures;
  for (qsizetype i = 0; i < paths.size(); ++i) {
    noxa::shell::DroppedFile dropped = i == 0 ? std::move(first) : noxa::shell::ReadDroppedFile(paths[i]);
    if (dropped.kind == DroppedKind::FrameSet) {
      return editing_.SayChange(
          QStringLiteral("%1 is a TBF, TGP or TAF file dropped among pictures: drop it alone to open "
                         "it; nothing changed.")
              .arg(NameOf(paths[i])));
    }
    if (!dropped.picture) return editing_.SayChange(dropped.refusal);
    pictures.push_back(std::move(*dropped.picture));
  }
  if (state_.fileOpen != 1) {
    return editing_.SayChange(QStringLiteral("No frame set is on show to take %1; nothing changed.")
                                  .arg(pictures.size() == 1 ? NameOf(paths.front()) : QStringLiteral("the pictures")));
  }
  noxa::EditedFrameSet* set = editing_.EditedSet();
  if (set == nullptr) return;
  editing_.PutDroppedPictures(*set, pictures, spot);
  FollowPlayback();
  UpdateCommandUI();
}
