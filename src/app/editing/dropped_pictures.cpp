// Pictures dropped into the set on show, as one change: on the view or on a
// picture of the overview the first replaces that frame and the rest follow
// it, between the overview's pictures they are all inserted there.

#include "app/editing/window_editing.h"

#include <algorithm>
#include <string>

#include "app/editing/editing_window.h"
#include "format/editing/edit_group.h"
#include "viewer/viewer_state.h"

namespace noxa::shell {

// One change for the whole drop, undone at once; a refusal or colours
// declined part-way leave the set as it was.
void WindowEditing::PutDroppedPictures(EditedFrameSet& set, std::span<const PictureIn> pictures, DropSpot spot) {
  const int count = set.FrameCount();
  // A set of no frames has none to replace: the pictures become its frames.
  const bool between = spot.on == DropSpot::On::Between || count == 0;
  if (set.Container() == ImageFormat::Tbf && (between || pictures.size() > 1)) {
    return SayChange(QStringLiteral("A TBF file holds one picture: drop one on the view; nothing changed."));
  }
  int frame = spot.on == DropSpot::On::View ? (state_.multiFrame == 1 ? state_.currentFrame : 0) : spot.frame;
  frame = std::clamp(frame, 0, between ? count : count - 1);
  const std::span<const PictureIn> inserted = between ? pictures : pictures.subspan(1);
  const int firstInserted = between ? frame : frame + 1;
  const auto replace = [&] {
    return TakeColourEdit([&](const ColourOptions& options) { return set.Replace(frame, pictures.front(), options); });
  };
  const auto insert = [&] {
    return TakeColourEdit([&](const ColourOptions& options) { return set.Insert(firstInserted, inserted, options); });
  };
  bool kept = false;
  if (between) {
    kept = insert();
  } else if (inserted.empty()) {
    kept = replace();
  } else {
    EditGroup group(set, "Replace frame " + std::to_string(frame) + " and insert " + std::to_string(inserted.size()) +
                             (inserted.size() == 1 ? " frame" : " frames") + " after it");
    kept = replace() && insert();
    if (kept) {
      group.Commit();
    } else {
      ForgetChangeLines();  // of a replacement taken back with the rest
      group.Abandon();
      ShowEditedSet();
    }
    window_.UpdateCommandUI();
  }
  if (!kept) return;
  std::vector<int> made;
  if (!between) made.push_back(frame);
  for (int i = 0; i < int(inserted.size()); ++i) made.push_back(firstInserted + i);
  SelectChangedFrames(made);
}

}  // namespace noxa::shell
