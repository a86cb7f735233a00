#include <optional>

#include "tga_saves/export_messages.h"
#include "tga_saves/frame_export.h"
#include "tga_saves/tga_export.h"
#include "viewer/frame_loading.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

// The frame on show. A single picture (a TBF, or a file left unrecognised)
// starts after its 16-byte header and is described by the state's own
// fields. In a frame set, the size is the one on show and the stream and its
// flag come from the current row; nothing when the table lacks that row
// (an Open that stopped part-way).
std::optional<FrameEntry> FrameOnShow(const ViewerState& state) {
  const auto width = static_cast<std::int16_t>(state.width), height = static_cast<std::int16_t>(state.height);
  if (!state.multiFrame) {
    return FrameEntry{static_cast<std::int16_t>(state.compressed), width, height, 0, std::int32_t(kFrameHeaderSize)};
  }
  if (!HasFrameRow(state, state.currentFrame)) return std::nullopt;
  const FrameEntry& row = state.frames.frameTable[std::size_t(state.currentFrame)];
  return FrameEntry{row.pakFlag, width, height, row.recordOffset, row.dataOffset};
}

}  // namespace

void OnSaveOneTga(ViewerState& state, UserInterface& ui) {
  const std::optional<FrameEntry> frame = state.file ? FrameOnShow(state) : std::nullopt;
  if (!frame) {
    ui.MessageBox(kCantDoThatText, kWarningCaption);
    return;
  }
  const std::optional<std::string> path = ui.SaveFileDialog({"tga", "", kSaveDialogFlags, "TGA file (*.tga)|*.tga||"});
  // A picture file chosen by mistake (the open one, the keys pressed to
  // save it) ends as a cancel does, after saying why.
  const bool frameSetChosen = path && IsFrameSetFile(*path);
  if (!path || frameSetChosen) {
    ui.MessageBox(frameSetChosen ? FrameSetInTheWayText(*path) : kNothingSavedText, kSaveOneCaption);
    ui.RequestRepaint();
    EndSaving(state, ui);
    return;
  }
  BeginSaving(state, ui);
  // A file that cannot be made is said before the frame is decoded.
  WriteOptions check;
  check.checkOnly = check.devicesInPlace = true;
  const WriteResult checked = WriteWhole(*path, {}, check);
  bool written = false, diskFull = false;
  if (!checked.Written()) {
    ReportWriteFailure(checked, *path, ui);
  } else {
    state.compressed = CompressedFlag(frame->pakFlag);
    written = ExportFrame(state, ui, *path, *frame, nullptr, diskFull);
  }
  EndSaving(state, ui);
  if (written) ui.MessageBox(kFileSavedText, kApplicationName);
}

}  // namespace noxa
