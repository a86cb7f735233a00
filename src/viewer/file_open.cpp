// The Open command: the open dialog, then the reading of a TBF, TGP or TAF
// file interleaved with its allocations and messages. The order of the steps
// is what a paint during any of the messages sees, so it is kept as it is:
// the TBF open allocates its pixel buffer while the previous picture is still
// on show; the TGP and TAF opens drop the previous picture before their first
// allocation.

#include <cstdint>
#include <vector>

#include "display/surface_operations.h"
#include "viewer/decoders.h"
#include "viewer/formatted_text.h"
#include "viewer/frame_loading.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

// The chosen file must exist; the read-only check box is hidden.
constexpr unsigned kOpenDialogFlags = 0x1004;
constexpr const char* kOpenDialogFilter =
    "Image files (*.tbf,*.tgp,*.taf)|*.tbf;*.tgp;*.taf|TBF files (*.tbf)|*.tbf|TGP files (*.tgp)|*.tgp|"
    "TAF files (*.taf)|*.taf||";

FileDialogRequest OpenDialogRequest() {
  FileDialogRequest request;
  request.flags = kOpenDialogFlags;
  request.filter = kOpenDialogFilter;
  return request;
}

void ShowFrameTableFailure(UserInterface& ui) { ui.MessageBox("Error!Can`t Creat block buffer!", "Error Open!"); }

void OpenTbf(ViewerState& state, UserInterface& ui) {
  state.multiFrame = 0;
  state.fileOpen = 1;
  state.video = kVideo16;
  state.numFrames = 0;
  state.currentFrame = 0;
  // Leaves the file at the first byte of the pixel stream.
  const FrameHeader header = ReadFrameHeader(*state.file, 0);
  state.fileInfoText = FormatText("Name:%s Ext:%s\nX=%d Y=%d pFlag:%d\n", state.fileName.c_str(),
                                  state.fileExt.c_str(), header.width, header.height, header.pakFlag);
  state.width = header.width;
  state.height = header.height;
  state.compressed = header.pakFlag != 0 ? 1 : 0;
  if (!AllocatePicturePixels(state, ui)) {
    // The previous picture stayed up during the message; it is not this
    // file's, so it is not drawn from now on.
    ReleaseImageSurface(state);
    return;
  }
  ReleaseImageSurface(state);
  if (!CreateImageSurface(state, ui)) return;
  DecodePicture(state, true);  // the header left the file at the pixel stream
  UploadPicture(state, ui);
  ui.RequestRepaint();
}

void OpenTgp(ViewerState& state, UserInterface& ui) {
  ForgetPicture(state);
  const TgpHeader header = ReadTgpHeader(*state.file);
  state.numFrames = header.frameCount;
  state.multiFrame = 1;
  state.fileOpen = 1;
  state.fileInfoText = FormatText("Name:%s Ext:%s\nNum frames:%d\n", state.fileName.c_str(),
                                  state.fileExt.c_str(), state.numFrames);
  std::vector<std::int32_t> offsets;
  if (!AllocateOffsetTable(state.numFrames, offsets)) {
    // The previous file's rows must not be read as this file's frames.
    state.frameTable = {};
    ui.MessageBox("Error! Can`t create adress buffer!", "TGP Error!");
    return;
  }
  ReadTgpOffsetTable(*state.file, header.fileLength, offsets);
  if (!AllocateFrameTable(state.numFrames, state.frameTable)) {
    ShowFrameTableFailure(ui);
    return;
  }
  state.video = kVideo16;
  FillTgpFrameTable(*state.file, offsets, state.frameTable);
  state.currentFrame = 0;
  LoadFrameRow(state, ui, AfterSetupFailure::End);
}

void OpenTaf(ViewerState& state, UserInterface& ui) {
  ForgetPicture(state);
  state.multiFrame = 1;
  state.fileOpen = 1;
  const TafHeader header = ReadTafHeader(*state.file);
  state.video = header.video;
  state.numFrames = header.frameCount;
  state.fileInfoText = FormatText("Name:%s Ext:%s\nVIDEO:%d\nNum frames:%d\n", state.fileName.c_str(),
                                  state.fileExt.c_str(), state.video, state.numFrames);
  if (state.video != kVideo16) ReadTafPalette(*state.file, state.palette);
  if (!AllocateFrameTable(state.numFrames, state.frameTable)) {
    ShowFrameTableFailure(ui);
    return;
  }
  FillTafFrameTable(*state.file, state.frameTable);
  state.currentFrame = 0;
  LoadFrameRow(state, ui, AfterSetupFailure::End);
}

}  // namespace

void OnFileOpen(ViewerState& state, UserInterface& ui) {
  PrepareBackgroundSurface(state);
  const std::optional<ChosenFile> chosen = ui.OpenFileDialog(OpenDialogRequest());
  if (!chosen) {
    // The previous file stays open, but nothing is shown until the next Open.
    state.fileInfoText = "Nothing opend!";
    state.fileOpen = 0;
    state.multiFrame = 0;
    return;
  }
  state.filePath = chosen->path;
  state.fileName = chosen->name;
  state.fileExt = chosen->extension;
  state.file.reset();
  state.file = FileStream::Open(state.filePath);
  // Cleared before any message, so that no paint shows the previous picture
  // under a file that is already closed or not yet recognised.
  state.fileOpen = 0;
  state.multiFrame = 0;
  if (!state.file) {
    ui.MessageBox(FormatText("Error!Can`t open file:%s", state.fileName.c_str()), "Opening File!");
    return;
  }
  switch (RecognizeFormat(*state.file)) {
    case ImageFormat::Tbf: return OpenTbf(state, ui);
    case ImageFormat::Tgp: return OpenTgp(state, ui);
    case ImageFormat::Taf: return OpenTaf(state, ui);
    case ImageFormat::None: return;  // kept open, shown as nothing, said nothing
  }
}

}  // namespace noxa
