#pragma once
// The frame set being changed in the window: the editing model over the
// bytes the viewer read, from the first change until the file on show is
// another one. It knows which state of the set is the one on disk, so that
// the caption and the questions before Open, the folder's files, Reload and
// closing ask only while there are changes that are not saved.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "format/editing/edit_frame_set.h"

namespace noxa {
class FileStream;
struct ViewerState;
}  // namespace noxa

namespace noxa::shell {

class EditingSession {
 public:
  // True from the first change until Forget.
  bool Active() const { return set_.has_value(); }
  // Changes made since the set was read or last saved.
  bool Unsaved() const { return Active() && position_ != savedPosition_; }

  // The model, made at the first change from the bytes the viewer read
  // (`state.file`), with every row the viewer shows as a frame; null with
  // `error` set when they are no frame set.
  EditedFrameSet* Begin(const ViewerState& state, std::string& error);
  // The file's bytes and the frame set Open made of them, as they were at
  // the first change: what Discard and Undo of every change show again.
  const std::shared_ptr<const std::vector<std::uint8_t>>& FileAsOpened() const { return opened_; }
  const FrameSet& SetAsOpened() const { return openedSet_; }
  EditedFrameSet* Set() { return set_ ? &*set_ : nullptr; }
  const EditedFrameSet* Set() const { return set_ ? &*set_ : nullptr; }
  // Drops the model and its changes.
  void Forget();

  // Keeps count of where the set stands against the state on disk.
  void Applied();
  // The changes applied from GroupBegun to GroupEnded are one, as the
  // model's group makes them.
  void GroupBegun() { group_ = Group::Open; }
  void GroupEnded() { group_ = Group::None; }
  // The group's changes were taken back whole (the model's AbandonGroup):
  // the count stands where it stood at GroupBegun.
  void GroupAbandoned();
  // The last change, or the open group's, was taken back as if never made
  // (the model's Withdraw): the count, and which state is the one on disk,
  // stand as they did before it.
  void Withdrawn();
  void Undone();
  void Redone();
  void Saved();

  // The stream the viewer shows the changed set through: while the viewer's
  // file is another one, the file on show has changed under the edit.
  void Showing(const FileStream* stream) { shown_ = stream; }
  const FileStream* Shown() const { return shown_; }

  // The bytes last written by a save of the window's own, to tell that save
  // from another program's change on disk.
  void Wrote(std::shared_ptr<const std::vector<std::uint8_t>> bytes) { written_ = std::move(bytes); }
  const std::shared_ptr<const std::vector<std::uint8_t>>& Written() const { return written_; }
  bool IsOwnWrite(const QString& path) const;

  // The model's warnings about what a save cannot keep, once per file.
  bool LossToldBefore() const { return lossTold_; }
  void LossTold() { lossTold_ = true; }

 private:
  std::optional<EditedFrameSet> set_;
  std::shared_ptr<const std::vector<std::uint8_t>> opened_;
  FrameSet openedSet_;
  // Changes made and not undone, counted from the set as read; the count at
  // the last save (-1: a state redo can no longer reach).
  int position_ = 0;
  int savedPosition_ = 0;
  // The count at the last save as it stood before the last change counted:
  // that change may have put the saved state out of redo's reach.
  int savedBeforeChange_ = 0;
  const FileStream* shown_ = nullptr;
  std::shared_ptr<const std::vector<std::uint8_t>> written_;
  bool lossTold_ = false;
  enum class Group { None, Open, Counted };
  Group group_ = Group::None;
};

}  // namespace noxa::shell
