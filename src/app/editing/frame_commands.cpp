// The Edit commands that change the set's frames: Copy's frame on the
// clipboard, and Paste, Replace, Insert, Delete, Duplicate, Move and Reverse
// on the frames selected in the overview or the frame on show.

#include "app/editing/window_editing.h"

#include <algorithm>
#include <numeric>
#include <set>

#include <QFile>
#include <QFileInfo>

#include "app/editing/edit_prompts.h"
#include "app/editing/editing_window.h"
#include "app/editing/frame_clipboard.h"
#include "app/editing/frame_edit_texts.h"
#include "app/window/nox_view.h"
#include "display/frame_copy.h"
#include "format/editing/edit_group.h"
#include "image_files/picture_file.h"
#include "viewer/viewer_state.h"

namespace noxa::shell {

namespace {

// Where Move puts `frames` (in their new order) before frame `to` of a set
// of `count`: before the first frame from `to` on that is not moved, which
// stands where the frames before it that are moved no longer are.
std::vector<int> MovedPlaces(const std::vector<int>& frames, int to, int count) {
  // Worked example: frames {2,5}, to 3, count 8. Here stop stays 3 and one moved frame (2) lies
  // below it, so the places are {2,3}. The frames left in place are 0,1,3,4,6,7, and the moved
  // ones land in front of 3.
  const std::set<int> moved(frames.begin(), frames.end());
  int stop = to;
  while (stop < count && moved.contains(stop)) ++stop;
  const int below = int(std::count_if(moved.begin(), moved.end(), [stop](int frame) { return frame < stop; }));
  std::vector<int> places(frames.size());
  std::iota(places.begin(), places.end(), stop - below);
  return places;
}

}  // namespace

void WindowEditing::OnCopyFrame() {
  // The view is null until the window has made it, and the copy depends on its look.
  if (!View()) return;
  // When CopyFrameOnShow gives nothing, the clipboard is left as it was.
  if (const auto copy = CopyFrameOnShow(state_, View()->Look())) PutFrameOnClipboard(*copy);
}

void WindowEditing::OnPasteFrame() {
  const std::optional<PictureIn> picture = PictureOnClipboard();
  // Nothing happens unless a file is open and the clipboard holds a picture.
  if (!picture || state_.fileOpen != 1) return;
  EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  const std::vector<int> frames = TargetFrames();
  // One change for all the frames, undone at once.
  // A frame refused keeps the frames replaced before it.
  EditGroup group(*set, "Replace " + FrameNumbersText(frames));
  // Stays true only when every target frame took the picture; the selection follows only then.
  bool all = true;
  for (int frame : frames) {
    all = TakeColourEdit([&](const ColourOptions& options) { return set->Replace(frame, *picture, options); });
    if (!all) break;
  }
  // This runs after a break as well, then refreshes the menu so Undo names the group.
  group.Commit();
  window_.UpdateCommandUI();
  if (all) SelectChangedFrames(frames);
}

void WindowEditing::OnReplaceFrame() {
  if (state_.fileOpen != 1) return;
  // Replace passes false where Insert Frames passes true, and only the first name chosen is used.
  const QStringList chosen = prompts_.choosePictures(Owner(), QStringLiteral("Replace Frame"), false, DialogFolder());
  if (chosen.isEmpty()) return;
  ChoseFile(chosen.front());
  EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  std::string error;
  const std::optional<PictureIn> picture =
      image_files::ReadPictureFile(QFile::encodeName(chosen.front()).toStdString(), error);
  // An unreadable picture is reported under its file name, and the set is not touched.
  if (!picture) {
    ui_.MessageBox(QFileInfo(chosen.front()).fileName().toStdString() + ": " + error, kEditCaption,
                   MessageIcon::Exclamation);
    return;
  }
  // Only the first target frame is replaced, even when several are selected.
  const int frame = TargetFrames().front();
  if (TakeColourEdit([&](const ColourOptions& options) { return set->Replace(frame, *picture, options); })) {
    SelectChangedFrames({frame});
  }
}

// Every file is read before any change, so one unreadable file stops the whole insert with nothing
// inserted.
void WindowEditing::InsertPictureFiles(const QStringList& paths, int before) {
  if (paths.isEmpty() || state_.fileOpen != 1) return;
  EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  std::vector<PictureIn> pictures;
  for (const QString& path : paths) {
    std::string error;
    std::optional<PictureIn> picture = image_files::ReadPictureFile(QFile::encodeName(path).toStdString(), error);
    if (!picture) {
      ui_.MessageBox(QFileInfo(path).fileName().toStdString() + ": " + error, kEditCaption, MessageIcon::Exclamation);
      return;
    }
    pictures.push_back(std::move(*picture));
  }
  // A place past the end appends: with 5 frames, a place of 9 becomes 5.
  before = std::clamp(before, 0, set->FrameCount());
  if (!TakeColourEdit([&](const ColourOptions& options) { return set->Insert(before, pictures, options); })) {
    return;
  }
  std::vector<int> made(pictures.size());
  // The new frames take consecutive numbers from `before`: 3 pictures before 2 become frames 2, 3
  // and 4.
  std::iota(made.begin(), made.end(), before);
  SelectChangedFrames(made);
}

void WindowEditing::OnInsertFrames() {
  if (state_.fileOpen != 1) return;
  const QStringList chosen = prompts_.choosePictures(Owner(), QStringLiteral("Insert Frames"), true, DialogFolder());
  if (chosen.isEmpty()) return;
  ChoseFile(chosen.front());
  const std::vector<int> frames = TargetFrames();
  // The pictures go after the last target frame: targets 3 and 4 insert before 5.
  InsertPictureFiles(chosen, frames.back() + 1);
}

void WindowEditing::OnDeleteFrames() {
  if (state_.fileOpen != 1) return;
  EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  const std::vector<int> frames = TargetFrames();
  // No selection follows a delete.
  TakeEdit(set->Delete(frames));
}

void WindowEditing::OnDuplicateFrame() {
  if (state_.fileOpen != 1) return;
  EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  // From the last, so that each copy leaves the numbers of those before it;
  // one change for all, undone at once.
  std::vector<int> frames = TargetFrames();
  std::sort(frames.rbegin(), frames.rend());
  // A copy refused keeps the copies made before it.
  EditGroup group(*set, "Duplicate " + FrameNumbersText(frames));
  bool all = true;
  for (int frame : frames) {
    all = TakeEdit(set->Duplicate(frame));
    if (!all) break;
  }
  group.Commit();
  window_.UpdateCommandUI();
  // After a refusal nothing is selected.
  if (!all) return;
  // Each copy stands after its frame, moved on by the copies before it.
  std::vector<int> copies;
  // Worked example: frames sorted {5,2}. Duplicating 5 puts its copy at 6. Duplicating 2 puts its
  // copy at 3 and shifts 5's copy to 7, so the loop gives 2+1 = 3 and 5+2 = 7.
  for (std::size_t i = frames.size(); i-- > 0;) copies.push_back(frames[i] + int(frames.size() - i));
  SelectChangedFrames(copies);
}

void WindowEditing::MoveFramesBefore(const std::vector<int>& frames, int before) {
  if (frames.empty() || state_.fileOpen != 1) return;
  EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  const int to = std::clamp(before, 0, set->FrameCount());
  // The count is taken before the change, because MovedPlaces numbers against the set as it was.
  const int count = set->FrameCount();
  if (TakeEdit(set->Move(frames, to))) SelectChangedFrames(MovedPlaces(frames, to, count));
}

void WindowEditing::OnMoveFrames() {
  // Move and Reverse need a set of several frames.
  if (state_.fileOpen != 1 || state_.multiFrame != 1) return;
  EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  const std::vector<int> targets = TargetFrames();
  const QString suggested =
      QString::fromStdString(FrameNumbersText(targets)).section(' ', 1).remove(' ') + QStringLiteral(":0");
  const int count = set->FrameCount();
  // An empty refusal accepts the text.
  const auto check = [count](const QString& text) {
    QString refusal;
    ReadMoveText(text, count, refusal);
    return refusal;
  };
  const std::optional<QString> text = prompts_.askText(
      Owner(), QStringLiteral("Move Frames"),
      QStringLiteral("The frames to move, then the frame they go before (such as 7-9:0):"), suggested, check);
  if (!text) return;
  QString refusal;
  // The text is read again because the dialog returns only the text; the check has already passed
  // it.
  const std::optional<MoveText> move = ReadMoveText(*text, count, refusal);
  if (!move) return;
  if (TakeEdit(set->Move(move->frames, move->to))) SelectChangedFrames(MovedPlaces(move->frames, move->to, count));
}

void WindowEditing::OnReverseFrames() {
  if (state_.fileOpen != 1 || state_.multiFrame != 1) return;
  EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  const std::vector<int> targets = TargetFrames();
  const int count = set->FrameCount();
  // Several targets suggest their own span, otherwise the whole set: with 10 frames, "0-9".
  const QString suggested = targets.size() > 1 ? QStringLiteral("%1-%2").arg(targets.front()).arg(targets.back())
                                               : QStringLiteral("0-%1").arg(count - 1);
  const auto check = [count](const QString& text) {
    QString refusal;
    ReadReverseText(text, count, refusal);
    return refusal;
  };
  const std::optional<QString> text =
      prompts_.askText(Owner(), QStringLiteral("Reverse Frames"),
                       QStringLiteral("The first and last frame to reverse (such as 2-6):"), suggested, check);
  if (!text) return;
  QString refusal;
  const std::optional<ReverseRange> range = ReadReverseText(*text, count, refusal);
  if (!range) return;
  if (!TakeEdit(set->Reverse(range->first, range->last))) return;
  // Range 2-6 gives the five frames 2 through 6 to select.
  std::vector<int> reversed(std::size_t(range->last - range->first + 1));
  std::iota(reversed.begin(), reversed.end(), range->first);
  SelectChangedFrames(reversed);
}

}  // namespace noxa::shell
