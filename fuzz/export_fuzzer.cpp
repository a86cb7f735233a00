// Opens any bytes through the viewer's Open and exports them through the
// export commands, as a user would: Save one on the frame shown after Open
// and after a step, and Save all for a set small enough to write in full.

#include <cstddef>
#include <cstdint>

#include "fuzz_viewer.h"
#include "tga_saves/tga_export.h"

namespace {

// Save all writes a file per frame; a set claiming more is only opened.
constexpr int kMostSavedFrames = 16;

bool SmallSet(const noxa::ViewerState& state) {
  if (state.frames.numFrames > kMostSavedFrames) return false;
  for (const noxa::FrameEntry& row : state.frames.frameTable) {
    if (!noxa::fuzz::Small(row.width, row.height)) return false;
  }
  return true;
}

void SaveOne(noxa::fuzz::FuzzViewer& viewer, const char* name) {
  if (!noxa::fuzz::Small(viewer.state.width, viewer.state.height)) return;
  viewer.ui.saveAnswers = {noxa::fuzz::PathOf(name)};
  noxa::OnSaveOneTga(viewer.state, viewer.ui);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  noxa::fuzz::FuzzViewer viewer(32);
  viewer.Open(noxa::fuzz::WriteInput(data, size));
  SaveOne(viewer, "opened.tga");
  noxa::OnNextFrame(viewer.state, viewer.ui);
  SaveOne(viewer, "next.tga");
  if (SmallSet(viewer.state)) {
    viewer.ui.saveAnswers = {noxa::fuzz::PathOf("list.txt")};
    noxa::OnSaveAllTga(viewer.state, viewer.ui);
  }
  return 0;
}
