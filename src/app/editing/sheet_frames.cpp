// Edit > Frames from Sheet: a sprite sheet's frames, cut out as its JSON map
// places them, put back onto the set's frames.

#include "app/editing/window_editing.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <numeric>

#include <QFile>
#include <QFileInfo>

#include "app/editing/edit_prompts.h"
#include "image_files/picture_file.h"
#include "format/sheets/sheet_map_reader.h"
#include "viewer/viewer_state.h"

namespace noxa::shell {

// The map's frames, in its order, onto frames 0 onwards; with the user's
// leave, frames past the set's are added and frames past the map's deleted.
// All of it is one change, undone at once, or none of it: a frame refused,
// or the nearest colours declined, leaves the set and its undo and redo as
// they were. Colours the palette lacks are asked about once for the whole
// sheet.
void WindowEditing::OnFramesFromSheet() {
  if (state_.fileOpen != 1) return;
  const QString mapPath =
      prompts_.chooseFile(Owner(), QStringLiteral("Frames from Sheet"),
                          QStringLiteral("Sprite sheet maps (*.json);;All files (*)"), DialogFolder());
  if (mapPath.isEmpty()) return;
  ChoseFile(mapPath);
  EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  const auto fail = [this](const QString& file, const std::string& error) {
    ui_.MessageBox(QFileInfo(file).fileName().toStdString() + ": " + error, kEditCaption, MessageIcon::Exclamation);
  };
  std::string error;
  const auto frames = ReadSheetMap(std::filesystem::path(QFile::encodeName(mapPath).toStdString()), error);
  if (!frames) return fail(mapPath, error);
  const int count = set->FrameCount();
  const int mapped = int(frames->size());
  if (mapped != count &&
      !prompts_.confirm(
          Owner(),
          QStringLiteral("The map has %1 frames, the set %2. Give the set the map's count?").arg(mapped).arg(count))) {
    return;
  }
  std::map<std::filesystem::path, PictureIn> sheets;  // each sheet read once
  std::vector<PictureIn> pictures;
  for (const SheetFrame& frame : *frames) {
    auto sheet = sheets.find(frame.image);
    if (sheet == sheets.end()) {
      std::optional<PictureIn> picture = image_files::ReadPictureFile(frame.image.string(), error);
      if (!picture) return fail(QFile::decodeName(frame.image.string().c_str()), error);
      sheet = sheets.emplace(frame.image, std::move(*picture)).first;
    }
    std::optional<PictureIn> cut = CutSheetFrame(sheet->second, frame, error);
    if (!cut) return fail(mapPath, error);
    pictures.push_back(std::move(*cut));
  }
  ColourOptions options = PictureColours();
  const auto apply = [&](const std::function<EditResult(const ColourOptions&)>& operation) {
    EditResult result = operation(options);
    if (!result.applied && !result.missing.empty() && !options.nearest) {
      if (!prompts_.askNearest(Owner(), MissingColoursText(result.missing))) return false;
      options.nearest = true;
      result = operation(options);
    }
    if (!result.applied) {
      ui_.MessageBox(result.error, kEditCaption, MessageIcon::Exclamation);
      return false;
    }
    if (!result.unchanged) edit_.Applied();
    if (!result.resized.empty()) SayChange(QString::fromStdString(result.resized));
    return true;
  };
  bool going = true;
  BeginEditGroup(*set, "Frames from " + QFileInfo(mapPath).fileName().toStdString());
  for (int i = 0; going && i < std::min(count, mapped); ++i) {
    going = apply([&](const ColourOptions& colours) { return set->Replace(i, pictures[std::size_t(i)], colours); });
  }
  if (going && mapped > count) {
    const std::span<const PictureIn> added(pictures.data() + count, std::size_t(mapped - count));
    going = apply([&](const ColourOptions& colours) { return set->Insert(count, added, colours); });
  }
  if (going && mapped < count) {
    std::vector<int> past;
    for (int frame = mapped; frame < count; ++frame) past.push_back(frame);
    going = apply([&](const ColourOptions&) { return set->Delete(past); });
  }
  if (going) {
    EndEditGroup(*set);
  } else {
    ForgetChangeLines();
    AbandonEditGroup(*set);
  }
  ShowEditedSet();
  if (!going) return;
  std::vector<int> changed(std::size_t(set->FrameCount() > 0 ? std::min(mapped, set->FrameCount()) : 0));
  std::iota(changed.begin(), changed.end(), 0);
  SelectChangedFrames(changed);
}

}  // namespace noxa::shell
