#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

#include "format/export_size.h"
#include "format/formatted_text.h"
#include "format/frame_list.h"
#include "tga_saves/export_messages.h"
#include "tga_saves/frame_export.h"
#include "tga_saves/tga_export.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

// An Open that stopped part-way can leave a count the table does not hold.
bool TableHoldsEveryFrame(const ViewerState& state) {
  return state.frames.numFrames <= 0 || std::size_t(state.frames.numFrames) <= state.frames.frameTable.size();
}

std::span<const FrameEntry> FramesToSave(const ViewerState& state) {
  const std::size_t count = std::size_t(std::max(0, state.frames.numFrames));
  return std::span<const FrameEntry>(state.frames.frameTable).first(count);
}

// Before anything is written: whether the list and every frame fit on the
// disk of the list's folder. When they do not, says which file, how much it
// needs and how much is free. A disk that cannot be asked is not in the way.
bool FitsOnDisk(const ViewerState& state, UserInterface& ui, FreeSpace& disk, const std::string& listPath) {
  const int lastFrame = std::max(0, state.frames.numFrames - 1);
  const ListFileSize list{std::int64_t(FrameListHeader(state.filePath, state.frames.numFrames).size()),
                          std::int64_t(FrameListLine(state.fileName, lastFrame).size())};
  const std::int64_t needed = ExportBytes(FramesToSave(state), ImageKind::Tga, list);
  const std::optional<std::int64_t> free = disk.FreeBytes(std::filesystem::path(listPath).parent_path());
  if (!free || needed <= *free) return true;
  ui.MessageBox(
      FormatText(kNoRoomText, state.filePath.c_str(), static_cast<long long>(needed), static_cast<long long>(*free)),
      kSaveAllCaption);
  return false;
}

// Frame i written whole or not at all; true when it was.
bool ExportSetFrame(ViewerState& state, UserInterface& ui, OutputFile& out, int i) {
  if (!CheckCreated(out, ui)) return false;
  const FrameEntry& row = state.frames.frameTable[std::size_t(i)];
  state.compressed = CompressedFlag(row.pakFlag);
  return ExportFrame(state, ui, out, row);
}

// Every file is written whole or not at all, and the list names only the
// frames written. A full disk ends the export at the file that met it,
// reported once. A list that cannot be created is reported (the user asked
// for it by name) and the frames go out without it.
void ExportFrameSet(ViewerState& state, UserInterface& ui, const std::string& listPath) {
  const std::filesystem::path folder = FrameFolder(listPath, state.fileName);
  std::error_code ignored;  // a folder that cannot be made shows as frames that cannot be created
  std::filesystem::create_directory(folder, ignored);

  OutputFile list(listPath, OutputMode::WholeOrNothing);
  if (CheckCreated(list, ui)) list.Write(FrameListHeader(state.filePath, state.frames.numFrames));
  bool diskFull = list.DiskFull();
  for (int i = 0; i < state.frames.numFrames && !diskFull; ++i) {
    OutputFile out(FramePath(folder, i).string(), OutputMode::WholeOrNothing);
    if (ExportSetFrame(state, ui, out, i)) list.Write(FrameListLine(state.fileName, i));
    diskFull = out.DiskFull();
  }
  if (list.IsOpen() && !list.Close() && !diskFull) {
    ui.MessageBox(list.DiskFull() ? FormatText(kDiskFullText, listPath.c_str()) : kCantWriteFileText, kApplicationName);
  }
}

}  // namespace

void OnSaveAllTga(ViewerState& state, UserInterface& ui) {
  SystemFreeSpace disks;
  OnSaveAllTga(state, ui, disks);
}

void OnSaveAllTga(ViewerState& state, UserInterface& ui, FreeSpace& disk) {
  if (!state.file || (state.multiFrame && !TableHoldsEveryFrame(state))) {
    ui.MessageBox(kCantDoThatText, kWarningCaption);
    return;
  }
  if (!state.multiFrame) return;  // a single picture has no frames to list
  const std::optional<std::string> listPath =
      ui.SaveFileDialog({"txt", "list", kSaveDialogFlags, "List file (list.txt)|list.txt||"});
  // An export that cannot fit ends as a cancelled one does, after its own
  // message in place of "Nothing saved!".
  if (listPath && FitsOnDisk(state, ui, disk, *listPath)) {
    BeginSaving(state, ui);
    ExportFrameSet(state, ui, *listPath);
  } else {
    if (!listPath) ui.MessageBox(kNothingSavedText, kSaveAllCancelCaption);
    ui.RequestRepaint();
  }
  EndSaving(state, ui);
  ui.MessageBox(kJobsDoneText, kSaveAllCaption);
}

}  // namespace noxa
