#include <filesystem>
#include <optional>
#include <system_error>

#include "export/export_messages.h"
#include "export/frame_export.h"
#include "export/frame_list.h"
#include "export/tga_export.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

// An Open that stopped part-way can leave a count the table does not hold.
bool TableHoldsEveryFrame(const ViewerState& state) {
  return state.frames.numFrames <= 0 || std::size_t(state.frames.numFrames) <= state.frames.frameTable.size();
}

// The list is written as the frames are tried, each name before its frame,
// so it names the frames that fail too. A list that cannot be created is
// reported (the user asked for it by name) and the frames go out without it.
void ExportFrameSet(ViewerState& state, UserInterface& ui, const std::string& listPath) {
  const std::filesystem::path folder = FrameFolder(listPath, state.fileName);
  std::error_code ignored;  // a folder that cannot be made shows as frames that cannot be created
  std::filesystem::create_directory(folder, ignored);

  OutputFile list(listPath);
  if (CheckCreated(list, ui)) list.Write(FrameListHeader(state.filePath, state.frames.numFrames));
  for (int i = 0; i < state.frames.numFrames; ++i) {
    list.Write(FrameListLine(state.fileName, i));
    OutputFile out(FramePath(folder, i).string());
    if (!CheckCreated(out, ui)) continue;
    const FrameEntry& row = state.frames.frameTable[std::size_t(i)];
    state.compressed = row.pakFlag != 0 ? 1 : 0;
    ExportFrame(state, ui, out, {row.width, row.height, state.compressed, row.dataOffset});
  }
  if (list.IsOpen() && !list.Close()) ui.MessageBox(kCantWriteFileText, kApplicationName);
}

}  // namespace

void OnSaveAllTga(ViewerState& state, UserInterface& ui) {
  if (!state.file || (state.multiFrame && !TableHoldsEveryFrame(state))) {
    ui.MessageBox(kCantDoThatText, kWarningCaption);
    return;
  }
  if (!state.multiFrame) return;  // a single picture has no frames to list
  const std::optional<std::string> listPath =
      ui.SaveFileDialog({"txt", "list", kSaveDialogFlags, "List file (list.txt)|list.txt||"});
  if (listPath) {
    BeginSaving(state, ui);
    ExportFrameSet(state, ui, *listPath);
  } else {
    ui.MessageBox(kNothingSavedText, kSaveAllCancelCaption);
    ui.RequestRepaint();
  }
  EndSaving(state, ui);
  ui.MessageBox(kJobsDoneText, kSaveAllCaption);
}

}  // namespace noxa
