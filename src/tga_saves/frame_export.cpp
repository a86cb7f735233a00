#include "tga_saves/frame_export.h"

#include "format/formatted_text.h"
#include "format/frame_decode.h"
#include "format/tga_header.h"
#include "tga_saves/export_messages.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

// A full disk is named as such, with the file that met it; any other
// failure with the text `otherwise`.
void ReportFailure(const OutputFile& out, UserInterface& ui, const char* otherwise) {
  if (out.DiskFull()) {
    ui.MessageBox(FormatText(kDiskFullText, out.Path().c_str()), kApplicationName);
  } else {
    ui.MessageBox(otherwise, kApplicationName);
  }
}

}  // namespace

bool ExportFrame(ViewerState& state, UserInterface& ui, OutputFile& out, const FrameEntry& frame) {
  const DecodedPicture decoded = DecodePicture(*state.file, state.frames, frame, PixelFormat::Bgr24);
  if (!decoded) {
    ui.MessageBox(kCantCreateBufferText, kApplicationName);
    out.Abandon();
    return false;
  }
  const Picture& picture = decoded.picture;
  if (!WriteTgaFile(out, picture.width, picture.height, picture.bytes.data())) {
    ReportFailure(out, ui, kCantWriteFileText);
    return false;
  }
  return true;
}

bool CheckCreated(const OutputFile& out, UserInterface& ui) {
  if (out.IsOpen()) return true;
  ReportFailure(out, ui, kCantCreateFileText);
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
