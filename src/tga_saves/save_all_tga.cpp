#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

#include "format/lists/frame_list.h"
#include "format/tga/export_size.h"
#include "format/words/formatted_text.h"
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

// Frame i written whole or not at all; true when it was. A picture file in
// its place is one that cannot be created: it stays as it is.
bool ExportSetFrame(ViewerState& state, UserInterface& ui, const std::filesystem::path& folder, int i,
                    WriteBatch& batch, bool& diskFull) {
  const FrameEntry& row = state.frames.frameTable[std::size_t(i)];
  const std::string path = FramePath(folder, i).string();
  if (IsFrameSetFile(path)) {
    ui.MessageBox(kCantCreateFileText, kApplicationName);
    return false;
  }
  state.compressed = CompressedFlag(row.pakFlag);
  return ExportFrame(state, ui, path, row, &batch, diskFull);
}

// Every file is written whole or not at all, and the list names only the
// frames written; all of them are synced at once and put in place at the
// end. A full disk ends the export at the file that met it, reported once.
// A list that cannot be created is reported (the user asked for it by name)
// before any frame, and the frames go out without it.
void ExportFrameSet(ViewerState& state, UserInterface& ui, const std::string& listPath) {
  const std::filesystem::path folder = FrameFolder(listPath, state.fileName);
  std::error_code ignored;  // a folder that cannot be made shows as frames that cannot be created
  std::filesystem::create_directory(folder, ignored);

  WriteOptions check;
  check.checkOnly = check.devicesInPlace = true;
  const WriteResult listChecked = WriteWhole(listPath, {}, check);
  if (!listChecked.Written()) ReportWriteFailure(listChecked, listPath, ui);
  WriteBatch batch(nullptr, true);
  std::string list = FrameListHeader(state.filePath, state.frames.numFrames);
  bool diskFull = false;
  for (int i = 0; i < state.frames.numFrames && !diskFull; ++i) {
    if (ExportSetFrame(state, ui, folder, i, batch, diskFull)) list += FrameListLine(state.fileName, i);
  }
  if (listChecked.Written()) {
    const WriteResult listWritten =
        batch.Add(listPath, std::span(reinterpret_cast<const std::uint8_t*>(list.data()), list.size()));
    if (!listWritten.Written() && !diskFull) ReportWriteFailure(listWritten, listPath, ui);
  }
  const WriteResult placed = batch.Commit();
  if (!placed.Written() && !diskFull) ReportWriteFailure(placed, placed.written, ui);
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
  // A list chosen over a picture file, or an export that cannot fit, ends
  // as a cancelled one does, after its own message in place of "Nothing
  // saved!".
  const bool frameSetChosen = listPath && IsFrameSetFile(*listPath);
  if (listPath && !frameSetChosen && FitsOnDisk(state, ui, disk, *listPath)) {
    BeginSaving(state, ui);
    ExportFrameSet(state, ui, *listPath);
  } else {
    if (!listPath) ui.MessageBox(kNothingSavedText, kSaveAllCancelCaption);
    if (frameSetChosen) ui.MessageBox(FrameSetInTheWayText(*listPath), kSaveAllCancelCaption);
    ui.RequestRepaint();
  }
  EndSaving(state, ui);
  ui.MessageBox(kJobsDoneText, kSaveAllCaption);
}

}  // namespace noxa
