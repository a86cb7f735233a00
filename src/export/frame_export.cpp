/*
 * Helpers for the TGA exports: one frame decoded and written to an already open file, a message
 * when a file could not be created, and the saving flag raised and lowered around an export, each
 * change followed by a repaint so the display picks up the saving text.
 */
#include "export/frame_export.h"

#include "export/export_messages.h"
#include "export/frame_decode.h"
#include "export/tga_header.h"
#include "viewer/viewer_state.h"

namespace noxa {

bool ExportFrame(ViewerState& state, UserInterface& ui, OutputFile& out, const FrameSource& frame) {
  const PixelBuffer pixels = DecodeFrameAt24(*state.file, state.frames.video, state.frames.palette, frame);
  if (!pixels) {
    ui.MessageBox(kCantCreateBufferText, kApplicationName);
    // With no buffer nothing can be written, so the file is closed and left empty before reporting
    // failure.
    out.Close();
    return false;
  }
  if (!WriteTgaFile(out, frame.width, frame.height, pixels.get())) {
    ui.MessageBox(kCantWriteFileText, kApplicationName);
    return false;
  }
  return true;
}

bool CheckCreated(const OutputFile& out, UserInterface& ui) {
  if (out.IsOpen()) return true;
  ui.MessageBox(kCantCreateFileText, kApplicationName);
  return false;
}

void BeginSaving(ViewerState& state, UserInterface& ui) {
  state.savingText = kSavingText;
  state.savingFlag = 1;
  ui.RequestRepaint();
}

void EndSaving(ViewerState& state, UserInterface& ui) {
  state.savingFlag = 0;
  ui.RequestRepaint();
}

}  // namespace noxa
