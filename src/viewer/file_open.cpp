// The Open command: the open dialog, then the file read whole into a model of
// its own, which changes nothing on show; then the model's fields are taken
// over, interleaved with the allocations and messages. The order of those
// steps is what a paint during any of the messages sees, so it is kept as it is:
// a file that cannot be opened is reported while the previous picture is still
// on show; the TBF open allocates its pixel buffer while the previous picture
// is still on show; the TGP and TAF opens drop the previous image before their
// first allocation, but keep its size until frame 0 is loaded.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "format/decoding/decoders.h"
#include "format/reading/open_container.h"
#include "format/words/formatted_text.h"
#include "viewer/frame_loading.h"
#include "viewer/surface_operations.h"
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

// A frame set's open drops the previous picture before its first allocation,
// so that no paint during one of its messages draws the earlier file's image
// under the new file's count; its pixels go too, so that nothing can upload
// them again as the new file's. The size and the compressed flag stay as they
// are until frame 0 is loaded: the status line during and after a frame-table
// message shows the size of the frame last loaded.
void DropPictureMemory(ViewerState& state) {
  ReleaseImageSurface(state);
  state.pixelBuffer.reset();
}

// A refused frame table leaves none: the previous file's rows must not be
// read as this file's frames.
bool TakeFrameTable(ViewerState& state, FrameSet& read, UserInterface& ui) {
  if (read.tableStatus == FrameTableStatus::Built) {
    state.frames.frameTable = std::move(read.frameTable);
    return true;
  }
  state.frames.frameTable = {};
  if (read.tableStatus == FrameTableStatus::NoOffsetTable) {
    ui.MessageBox("Error! Can`t create adress buffer!", "TGP Error!");
  } else {
    ui.MessageBox("Error!Can`t Creat block buffer!", "Error Open!");
  }
  return false;
}

// What the reader found about the file as a whole, taken over by every
// recognised file; the frame table and palette are taken in their own steps.
void TakeFileFacts(ViewerState& state, const FrameSet& read) {
  state.frames.container = read.container;
  state.frames.fileLength = read.fileLength;
  state.frames.picture = read.picture;
  state.frames.tableStatus = read.tableStatus;
  state.frames.problems = read.problems;
}

// Only the bytes the file held: a palette cut short keeps the rest of the
// previous one, as reading it in place would.
void TakePalette(ViewerState& state, const FrameSet& read) {
  std::copy(read.palette.begin(), read.palette.begin() + std::ptrdiff_t(read.paletteBytes),
            state.frames.palette.begin());
  state.frames.paletteBytes = read.paletteBytes;
}

void OpenTbf(ViewerState& state, const FrameSet& read, UserInterface& ui) {
  state.multiFrame = 0;
  state.fileOpen = 1;
  TakeFileFacts(state, read);
  state.frames.video = kVideo16;
  state.frames.numFrames = 0;
  state.currentFrame = 0;
  const FrameHeader& header = read.picture;
  state.fileInfoText = FormatText("Name:%s Ext:%s\nX=%d Y=%d pFlag:%d\n", state.fileName.c_str(), state.fileExt.c_str(),
                                  header.width, header.height, header.pakFlag);
  state.width = header.width;
  state.height = header.height;
  state.compressed = CompressedFlag(header.pakFlag);
  if (!AllocatePicturePixels(state, ui)) {
    // The previous picture stayed up during the message; it is not this
    // file's, so it is not drawn from now on.
    ReleaseImageSurface(state);
    return;
  }
  ReleaseImageSurface(state);
  if (!CreateImageSurface(state, ui)) return;
  DecodePicture(state, StreamOf(FrameOf(read, 0)));
  UploadPicture(state, ui);
  ui.RequestRepaint();
}

void OpenTgp(ViewerState& state, FrameSet& read, UserInterface& ui) {
  DropPictureMemory(state);
  TakeFileFacts(state, read);
  state.frames.numFrames = read.numFrames;
  state.multiFrame = 1;
  state.fileOpen = 1;
  state.fileInfoText = FormatText("Name:%s Ext:%s\nNum frames:%d\n", state.fileName.c_str(), state.fileExt.c_str(),
                                  state.frames.numFrames);
  if (!TakeFrameTable(state, read, ui)) return;
  state.frames.video = kVideo16;
  state.currentFrame = 0;
  LoadFrameRow(state, ui, AfterSetupFailure::End);
}

void OpenTaf(ViewerState& state, FrameSet& read, UserInterface& ui) {
  DropPictureMemory(state);
  state.multiFrame = 1;
  state.fileOpen = 1;
  TakeFileFacts(state, read);
  state.frames.video = read.video;
  state.frames.numFrames = read.numFrames;
  state.fileInfoText = FormatText("Name:%s Ext:%s\nVIDEO:%d\nNum frames:%d\n", state.fileName.c_str(),
                                  state.fileExt.c_str(), state.frames.video, state.frames.numFrames);
  if (state.frames.video != kVideo16) TakePalette(state, read);
  if (!TakeFrameTable(state, read, ui)) return;
  state.currentFrame = 0;
  LoadFrameRow(state, ui, AfterSetupFailure::End);
}

}  // namespace

bool OnFileOpen(ViewerState& state, UserInterface& ui) {
  PrepareBackgroundSurface(state);
  const std::optional<ChosenFile> chosen = ui.OpenFileDialog(OpenDialogRequest());
  if (!chosen) {
    // The previous file stays open, but nothing is shown until the next Open.
    state.fileInfoText = "Nothing opend!";
    state.fileOpen = 0;
    state.multiFrame = 0;
    return false;
  }
  return OpenChosenFile(state, ui, *chosen);
}

bool OpenChosenFile(ViewerState& state, UserInterface& ui, const ChosenFile& chosen) {
  state.filePath = chosen.path;
  state.fileName = chosen.name;
  state.fileExt = chosen.extension;
  // Read whole before anything changes, then taken over step by step. The
  // file's stamp is taken first, so that a change made while it is read is
  // found by a later save over it.
  auto held = std::make_shared<HeldFile>(state.filePath);
  OpenedContainer opened = OpenContainer(state.filePath);
  held->LetGo();
  // Whatever was changed in memory belongs to the file shown before.
  state.editedPieces.reset();
  state.editedAsOpened = false;
  state.editedRows = {};
  state.framePictures.reset();
  if (!opened.file) {
    // The box comes first: a paint while it is open still shows the picture
    // on show, with its own size and frame numbers (the caption, too, still
    // names its file). Only afterwards is the viewer left empty, so nothing
    // is drawn under a name that could not be opened.
    ui.MessageBox(FormatText("Error!Can`t open file:%s", state.fileName.c_str()), "Opening File!");
    state.file.reset();
    state.heldFile.reset();
    state.fileOpen = 0;
    state.multiFrame = 0;
    return false;
  }
  state.file = std::move(opened.file);
  state.heldFile = std::move(held);
  // Nothing is shown until the file is recognised: an unrecognised one
  // leaves the previous picture undrawn from the next paint on.
  state.fileOpen = 0;
  state.multiFrame = 0;
  FrameSet& read = opened.set;
  switch (read.container) {
    case ImageFormat::Tbf: OpenTbf(state, read, ui); break;
    case ImageFormat::Tgp: OpenTgp(state, read, ui); break;
    case ImageFormat::Taf: OpenTaf(state, read, ui); break;
    case ImageFormat::None: break;  // kept open, shown as nothing, said nothing
  }
  return true;
}

bool OpenFileWithoutDialog(ViewerState& state, UserInterface& ui, const ChosenFile& file) {
  PrepareBackgroundSurface(state);
  return OpenChosenFile(state, ui, file);
}

}  // namespace noxa
