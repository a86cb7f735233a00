// The frame commands and the three information boxes. Open lives in
// file_open.cpp; the loading steps they share in frame_loading.cpp.

#include "viewer/viewer_commands.h"

#include "format/words/formatted_text.h"
#include "viewer/frame_loading.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

// Shows `frame` when the table holds it. A frame the table lacks (a count of
// 0 or less, an Open that stopped part-way, a number from the dialog outside
// the set) changes nothing: the frame on show stays.
void ShowFrame(ViewerState& state, UserInterface& ui, int frame) {
  if (!HasFrameRow(state, frame)) return;
  state.currentFrame = frame;
  LoadFrame(state, ui);
}

}  // namespace

void LoadFrame(ViewerState& state, UserInterface& ui) { LoadFrameRow(state, ui, AfterSetupFailure::Repaint); }

// Stepping starts from a frame on show; without one there is nothing to step
// from (and a number stored outside a frame set could overflow).
void OnNextFrame(ViewerState& state, UserInterface& ui) {
  if (state.multiFrame == 0 || !HasFrameRow(state, state.currentFrame)) return;
  int next = state.currentFrame + 1;
  if (next == state.frames.numFrames) next = 0;
  ShowFrame(state, ui, next);
}

void OnPrevFrame(ViewerState& state, UserInterface& ui) {
  if (state.multiFrame == 0 || !HasFrameRow(state, state.currentFrame)) return;
  int previous = state.currentFrame - 1;
  if (previous < 0) previous = state.frames.numFrames - 1;
  ShowFrame(state, ui, previous);
}

void OnGotoFrame(ViewerState& state, UserInterface& ui) {
  ShowFrameNumber(state, ui, ui.GotoFrameDialog(state.currentFrame, state.frames.numFrames - 1));
}

void ShowFrameNumber(ViewerState& state, UserInterface& ui, int frame) {
  if (state.multiFrame == 0) {
    // Nothing to load; the number is kept all the same.
    state.currentFrame = frame;
    return;
  }
  ShowFrame(state, ui, frame);
}

void OnLastFrame(ViewerState& state, UserInterface& ui) {
  if (state.multiFrame == 0) return;
  ShowFrame(state, ui, state.frames.numFrames - 1);
}

void OnFileInfo(ViewerState& state, UserInterface& ui) { ui.MessageBox(state.fileInfoText, "File info!"); }

void OnFrameInfo(ViewerState& state, UserInterface& ui) {
  std::string text = "Frame is empty or it is TBF file!";
  if (state.fileOpen == 1 && state.multiFrame == 1 && HasFrameRow(state, state.currentFrame)) {
    const FrameEntry& row = state.frames.frameTable[std::size_t(state.currentFrame)];
    text = FormatText(
        "-=========================-\nNum frames:%d\nCurrent frame:%d\npakFlag:%s\nX:%d\nY:%d\n"
        "-=========================-",
        state.frames.numFrames, state.currentFrame, CompressedFlag(row.pakFlag) ? "compressed" : "none", state.width,
        state.height);
  }
  ui.MessageBox(text, "Show frame information!");
}

void OnDDrawInfo(ViewerState& state, UserInterface& ui) { ui.MessageBox(state.ddrawInfoText, "Noxa DDraw Info!"); }

}  // namespace noxa
