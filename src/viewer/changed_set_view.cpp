#include "viewer/changed_set_view.h"

#include <algorithm>
#include <utility>

#include "format/decoding/decoders.h"
#include "format/reading/frame_set_reader.h"
#include "viewer/frame_loading.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

// The frame on show loaded again from the set now in state.frames: the
// same number (the last one when the set has become shorter). A TBF's
// number is not a frame's: whatever Go to left in it stays.
void ShowFrameAgain(ViewerState& state, UserInterface& ui) {
  state.fileOpen = 1;
  if (state.frames.container == ImageFormat::Tbf) {
    const FrameHeader& picture = state.frames.picture;
    state.multiFrame = 0;
    state.frames.numFrames = 0;
    state.width = picture.width;
    state.height = picture.height;
    state.compressed = CompressedFlag(picture.pakFlag);
    ReleaseImageSurface(state);
    if (AllocatePicturePixels(state, ui) && CreateImageSurface(state, ui)) {
      DecodePicture(state, StreamOf(FrameOf(state.frames, 0)));
      UploadPicture(state, ui);
    }
    ui.RequestRepaint();
    return;
  }
  state.multiFrame = 1;
  state.frames.numFrames = int(state.frames.frameTable.size());
  state.currentFrame = std::clamp(state.currentFrame, 0, std::max(0, state.frames.numFrames - 1));
  LoadFrameRow(state, ui, AfterSetupFailure::Repaint);
}

}  // namespace

void ShowEditedSet(ViewerState& state, UserInterface& ui, const EditedFrameSet& set, FrameSetReading reading) {
  // The table holds the last reading's rows: only what the change changed
  // is written into it.
  const bool tableFollows = state.editedPieces && !state.editedAsOpened && set.Container() != ImageFormat::Tbf &&
                            state.frames.frameTable.size() == state.editedRows.size();
  state.file = FileStream::FromPieces(reading.pieces);
  state.editedPieces = std::move(reading.pieces);
  state.editedAsOpened = false;
  state.framePictures = std::move(reading.pictures);
  const FrameSet& asRead = set.AsRead();
  state.frames.container = set.Container();
  state.frames.fileLength = state.file->Size();
  state.frames.tableStatus = FrameTableStatus::Built;
  // Every frame of a changed set reads whole, and its table and chain are
  // made anew by a save: the reading finds nothing wrong with the set
  // itself. What a frame's own decode meets is said of that frame.
  state.frames.problems = {};
  state.frames.cutRows = {};
  state.frames.video = set.Container() == ImageFormat::Taf ? set.Video() : kVideo16;
  // A 16-bit set has no palette of its own: the one the viewer holds stays,
  // as Open left it.
  if (state.frames.video != kVideo16) {
    state.frames.palette = reading.palette;
    state.frames.paletteBytes = asRead.paletteBytes;
  }
  if (set.Container() == ImageFormat::Tbf) {
    const FrameEntry picture = reading.rows[0];
    state.frames.picture = {picture.pakFlag, picture.width, picture.height};
    state.editedRows = {};
  } else {
    if (tableFollows) {
      TakeChange(state.frames.frameTable, state.editedRows, reading.rows);
    } else {
      state.frames.frameTable = reading.rows.Flat();
    }
    state.editedRows = std::move(reading.rows);
  }
  ShowFrameAgain(state, ui);
}

void ShowSavedSet(ViewerState& state, UserInterface& ui, std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
  std::unique_ptr<FileStream> file = FileStream::FromView(bytes, *bytes);
  FrameSet saved = ReadFrameSet(*file);
  state.file = std::move(file);
  state.editedPieces.reset();
  state.editedAsOpened = false;
  state.editedRows = {};
  const int video = state.frames.video;
  const Palette palette = state.frames.palette;
  const std::size_t paletteBytes = state.frames.paletteBytes;
  state.frames = std::move(saved);
  // The viewer's own VIDEO and palette, as a changed set's are (a TBF and a
  // TGP are 16-bit; the palette a save wrote is the one shown).
  state.frames.video = video;
  state.frames.palette = palette;
  state.frames.paletteBytes = paletteBytes;
  ShowFrameAgain(state, ui);
}

}  // namespace noxa

namespace noxa {

void ShowFileAsOpened(ViewerState& state, UserInterface& ui, std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                      const FrameSet& opened) {
  // Read through pieces of the bytes Open read, which the disk may no longer
  // hold, each row's frame keeping its id (its row number), so that what was
  // drawn of the file as read is kept.
  auto pieces = std::make_shared<std::vector<StreamPiece>>();
  pieces->push_back({0, *bytes, bytes});
  state.file = FileStream::FromPieces(pieces);
  state.editedPieces = std::move(pieces);
  state.editedRows = {};
  state.editedAsOpened = true;
  std::vector<std::uint64_t> rows(opened.frameTable.size());
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = i;
  state.framePictures = std::make_shared<const SharedSequence<std::uint64_t>>(rows);
  state.frames = opened;
  if (state.frames.container != ImageFormat::Tbf) {
    // The count as Open took it; the frame on show stays while the table has it.
    state.multiFrame = 1;
    state.fileOpen = 1;
    if (!HasFrameRow(state, state.currentFrame)) state.currentFrame = std::max(0, int(opened.frameTable.size()) - 1);
    LoadFrameRow(state, ui, AfterSetupFailure::Repaint);
    return;
  }
  ShowFrameAgain(state, ui);
}

}  // namespace noxa
