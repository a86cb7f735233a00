// Files dropped on the window. A TBF, TGP or TAF file is opened as Open
// opens it; pictures go into the set on show as one change: on the view or
// on a picture of the overview the first replaces that frame and the rest
// follow it, between the overview's pictures they are all inserted there.
// Anything else changes nothing, and the message pane says why.

#include <algorithm>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>

#include "app/window/dropped_files.h"
#include "app/window/main_frame.h"
#include "format/editing/edit_group.h"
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
  ForgetChangeLines();
  noxa::shell::DroppedFile first = noxa::shell::ReadDroppedFile(paths.front());
  if (first.kind == DroppedKind::FrameSet) {
    // As Ctrl+O opens it, its questions first; the files after it are not read.
    if (MayDropChanges()) emit fileDropped(paths.front());
    UpdateCommandUI();
    return;
  }
  std::vector<noxa::PictureIn> pictures;
  for (qsizetype i = 0; i < paths.size(); ++i) {
    noxa::shell::DroppedFile dropped = i == 0 ? std::move(first) : noxa::shell::ReadDroppedFile(paths[i]);
    if (dropped.kind == DroppedKind::FrameSet) {
      return SayChange(QStringLiteral("%1 is a TBF, TGP or TAF file dropped among pictures: drop it alone to open "
                                      "it; nothing changed.")
                           .arg(NameOf(paths[i])));
    }
    if (!dropped.picture) return SayChange(dropped.refusal);
    pictures.push_back(std::move(*dropped.picture));
  }
  if (state_.fileOpen != 1) {
    return SayChange(QStringLiteral("No frame set is on show to take %1; nothing changed.")
                         .arg(pictures.size() == 1 ? NameOf(paths.front()) : QStringLiteral("the pictures")));
  }
  noxa::EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  PutDroppedPictures(*set, pictures, spot);
  FollowPlayback();
  UpdateCommandUI();
}

// One change for the whole drop, undone at once; a refusal or colours
// declined part-way leave the set as it was.
void CMainFrame::PutDroppedPictures(noxa::EditedFrameSet& set, std::span<const noxa::PictureIn> pictures,
                                    DropSpot spot) {
  const int count = set.FrameCount();
  // A set of no frames has none to replace: the pictures become its frames.
  const bool between = spot.on == DropSpot::On::Between || count == 0;
  if (set.Container() == noxa::ImageFormat::Tbf && (between || pictures.size() > 1)) {
    return SayChange(QStringLiteral("A TBF file holds one picture: drop one on the view; nothing changed."));
  }
  int frame = spot.on == DropSpot::On::View ? (state_.multiFrame == 1 ? state_.currentFrame : 0) : spot.frame;
  frame = std::clamp(frame, 0, between ? count : count - 1);
  const std::span<const noxa::PictureIn> inserted = between ? pictures : pictures.subspan(1);
  const int firstInserted = between ? frame : frame + 1;
  const auto replace = [&] {
    return TakeColourEdit(
        [&](const noxa::ColourOptions& options) { return set.Replace(frame, pictures.front(), options); });
  };
  const auto insert = [&] {
    return TakeColourEdit(
        [&](const noxa::ColourOptions& options) { return set.Insert(firstInserted, inserted, options); });
  };
  bool kept = false;
  if (between) {
    kept = insert();
  } else if (inserted.empty()) {
    kept = replace();
  } else {
    noxa::EditGroup group(set, "Replace frame " + std::to_string(frame) + " and insert " +
                                   std::to_string(inserted.size()) + (inserted.size() == 1 ? " frame" : " frames") +
                                   " after it");
    kept = replace() && insert();
    if (kept) {
      group.Commit();
    } else {
      ForgetChangeLines();  // of a replacement taken back with the rest
      group.Abandon();
      ShowEditedSet();
    }
    UpdateCommandUI();
  }
  if (!kept) return;
  std::vector<int> made;
  if (!between) made.push_back(frame);
  for (int i = 0; i < int(inserted.size()); ++i) made.push_back(firstInserted + i);
  SelectChangedFrames(made);
}
