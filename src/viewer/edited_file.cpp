#include "viewer/edited_file.h"

#include <algorithm>
#include <span>
#include <utility>

#include "format/decoders.h"
#include "format/open_container.h"
#include "viewer/frame_loading.h"
#include "viewer/viewer_state.h"

namespace noxa {

bool ShowEditedFile(ViewerState& state, UserInterface& ui, std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
  if (!bytes) return false;
  const std::span<const std::uint8_t> view(*bytes);
  OpenedContainer opened = OpenContainer(FileStream::FromView(bytes, view));
  if (!opened.Recognised()) return false;
  FrameSet& read = opened.set;
  state.file = std::move(opened.file);
  state.editedBytes = std::move(bytes);
  state.frames.container = read.container;
  state.frames.fileLength = read.fileLength;
  state.frames.picture = read.picture;
  state.frames.tableStatus = read.tableStatus;
  state.frames.problems = read.problems;
  state.frames.video = read.container == ImageFormat::Taf ? read.video : kVideo16;
  state.frames.palette = read.palette;
  state.frames.paletteBytes = read.paletteBytes;
  state.fileOpen = 1;
  if (read.container == ImageFormat::Tbf) {
    state.multiFrame = 0;
    state.frames.numFrames = 0;
    state.currentFrame = 0;
    state.width = read.picture.width;
    state.height = read.picture.height;
    state.compressed = CompressedFlag(read.picture.pakFlag);
    ReleaseImageSurface(state);
    if (AllocatePicturePixels(state, ui) && CreateImageSurface(state, ui)) {
      DecodePicture(state, StreamOf(FrameOf(read, 0)));
      UploadPicture(state, ui);
    }
    ui.RequestRepaint();
    return true;
  }
  state.multiFrame = 1;
  state.frames.numFrames = read.numFrames;
  state.frames.frameTable = std::move(read.frameTable);
  const int last = std::max(0, std::min<int>(read.numFrames, int(state.frames.frameTable.size())) - 1);
  state.currentFrame = std::clamp(state.currentFrame, 0, last);
  LoadFrameRow(state, ui, AfterSetupFailure::Repaint);
  return true;
}

}  // namespace noxa
