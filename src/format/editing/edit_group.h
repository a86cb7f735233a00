#pragma once
// Several changes to an edited set made as one: one Undo takes them all
// back, one Redo makes them again. The group takes back all it made unless
// it is committed, so that a caller that returns early, refuses halfway or
// throws leaves the set, and its undo and redo lists, as they were.
//
//   EditGroup group(set, "Frames from sheet.json");
//   if (!set.Replace(0, picture).applied) return;  // abandoned here
//   group.Commit();

#include <string>
#include <utility>

#include "format/editing/edited_frame_set.h"

namespace noxa {

class EditGroup {
 public:
  // Groups nest: the outermost names the change.
  EditGroup(EditedFrameSet& set, std::string name) : set_(&set) { set_->BeginGroup(std::move(name)); }
  EditGroup(const EditGroup&) = delete;
  EditGroup& operator=(const EditGroup&) = delete;
  ~EditGroup() { Abandon(); }

  // Keeps what the group made. True when the outermost group ends having
  // made a change.
  bool Commit() {
    if (set_ == nullptr) return false;
    EditedFrameSet* set = std::exchange(set_, nullptr);
    return set->EndGroup();
  }
  // Takes back all the group made, every level of it, now; the same as
  // letting the group go without a Commit.
  void Abandon() {
    if (set_ == nullptr) return;
    std::exchange(set_, nullptr)->AbandonGroup();
  }

 private:
  EditedFrameSet* set_;
};

}  // namespace noxa
