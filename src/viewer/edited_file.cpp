/*
 * Swaps the viewer's file stream and frame set for a set changed in memory, read from its pieces,
 * and shows it. A TBF picture is decoded at once into a new surface, while TGP and TAF sets take
 * over the new frame table and load the frame on show again.
 */
#include "viewer/edited_file.h"

#include <algorithm>
#include <utility>

#include "format/decoders.h"
#include "viewer/frame_loading.h"
#include "viewer/viewer_state.h"

namespace noxa {

void ShowEditedSet(ViewerState& state, UserInterface& ui, const EditedFrameSet& set, FrameSetReading reading) {
  // The stream is built from reading.pieces before the next line moves them into the state;
  // reversed, it would be built from moved-from pieces.
  state.file = FileStream::FromPieces(reading.pieces);
  state.editedPieces = std::move(reading.pieces);
  state.framePictures = std::move(reading.pictures);
  const FrameSet& asRead = set.AsRead();
  state.frames.container = set.Container();
  state.frames.fileLength = state.file->Size();
  state.frames.tableStatus = FrameTableStatus::Built;
  // What the file was read with belongs to its frames as read; the changed
  // set is written whole.
  state.frames.problems = {};
  // Only TAF keeps the set's VIDEO; TBF and TGP are always shown as 16-bit words.
  state.frames.video = set.Container() == ImageFormat::Taf ? set.Video() : kVideo16;
  state.frames.palette = reading.palette;
  state.frames.paletteBytes = asRead.paletteBytes;
  state.fileOpen = 1;
  if (set.Container() == ImageFormat::Tbf) {
    // A TBF's single picture is the first row; at() throws when the reading has no rows.
    const FrameEntry picture = reading.rows.at(0);
    state.frames.picture = {picture.pakFlag, picture.width, picture.height};
    state.multiFrame = 0;
    state.frames.numFrames = 0;
    state.currentFrame = 0;
    state.width = picture.width;
    state.height = picture.height;
    state.compressed = CompressedFlag(picture.pakFlag);
    ReleaseImageSurface(state);
    if (AllocatePicturePixels(state, ui) && CreateImageSurface(state, ui)) {
      DecodePicture(state, StreamOf(picture));
      UploadPicture(state, ui);
    }
    // The repaint is asked for even when the allocation or the surface fails.
    ui.RequestRepaint();
    return;
  }
  state.multiFrame = 1;
  state.frames.numFrames = int(reading.rows.size());
  state.frames.frameTable = std::move(reading.rows);
  // Keeps the frame index inside the new count, e.g. frame 7 with 5 frames left becomes 4; an
  // empty set gives 0.
  state.currentFrame = std::clamp(state.currentFrame, 0, std::max(0, state.frames.numFrames - 1));
  LoadFrameRow(state, ui, AfterSetupFailure::Repaint);
}

}  // namespace noxa
