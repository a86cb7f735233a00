/*
 * Reopens the last path through the no-dialog Open. It then puts back the frame that was on show
 * when the new file is still a frame set and has that row.
 */
#include "viewer/reload.h"

#include "viewer/folder_files.h"
#include "viewer/frame_loading.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_state.h"

namespace noxa {

void OnReloadFile(ViewerState& state, UserInterface& ui) {
  if (state.filePath.empty()) return;
  // Both values are captured before Open, which may change currentFrame and multiFrame.
  const int frame = state.currentFrame;
  const bool wasFrameSet = state.multiFrame == 1;
  if (!OpenFileWithoutDialog(state, ui, ChosenFileFor(state.filePath))) return;
  // Skipped when Open already shows that frame, which avoids loading it twice.
  if (wasFrameSet && frame != state.currentFrame && state.multiFrame == 1 && HasFrameRow(state, frame)) {
    state.currentFrame = frame;
    LoadFrame(state, ui);
  }
}

}  // namespace noxa
