#pragma once
// The frame set being changed in the window: the editing model over the
// bytes the viewer read, from the first change until the file on show is
// another one. The model knows which state of the set is the one on disk,
// so that the caption and the questions before Open, the folder's files,
// Reload and closing ask only while there are changes that are not saved.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "format/editing/edited_frame_set.h"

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
  bool Unsaved() const { return Active() && !set_->AtSavedPoint(); }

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

  // The set as it stands is the one on disk (the model keeps which state
  // that is, through undo and redo).
  void Saved() {
    if (set_) set_->MarkSaved();
  }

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
  const FileStream* shown_ = nullptr;
  std::shared_ptr<const std::vector<std::uint8_t>> written_;
  bool lossTold_ = false;
};

}  // namespace noxa::shell
