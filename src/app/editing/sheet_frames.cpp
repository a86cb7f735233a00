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
#include "app/editing/editing_window.h"
#include "format/editing/sheet_onto_set.h"
#include "format/sheets/sheet_map_reader.h"
#include "image_files/picture_file.h"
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
  std::vector<SheetMapFrame> rectangles;
  for (const SheetFrame& frame : *frames) {
    rectangles.push_back({frame.image.string(), frame.name, frame.x, frame.y, frame.width, frame.height});
  }
  std::map<std::filesystem::path, PictureIn> sheets;  // each sheet read once
  SheetOntoSet how;
  how.colours = PictureColours();
  how.sheetOf = [&](const SheetMapFrame&, std::size_t i) -> const PictureIn* {
    const std::filesystem::path& image = (*frames)[i].image;
    auto sheet = sheets.find(image);
    if (sheet == sheets.end()) {
      std::optional<PictureIn> picture = image_files::ReadPictureFile(image.string(), error);
      if (!picture) return fail(QFile::decodeName(image.string().c_str()), error), nullptr;
      sheet = sheets.emplace(image, std::move(*picture)).first;
    }
    return &sheet->second;
  };
  // Asked before any picture is read, as the map's count is known.
  how.takeCount = [&](int mapped, int count) {
    return prompts_.confirm(
        Owner(),
        QStringLiteral("The map has %1 frames, the set %2. Give the set the map's count?").arg(mapped).arg(count));
  };
  how.takeNearest = [&](const EditResult& refused) {
    return prompts_.askNearest(Owner(), MissingColoursText(refused.missing));
  };
  how.applied = [&](const EditResult& result) {
    if (!result.resized.empty()) SayChange(QString::fromStdString(result.resized));
  };
  const int mapped = int(frames->size());
  const SheetOntoSetOutcome outcome =
      PutSheetOntoSet(*set, rectangles, "Frames from " + QFileInfo(mapPath).fileName().toStdString(), how);
  using Stop = SheetOntoSetOutcome::Stop;
  if (outcome.stop == Stop::Count || outcome.stop == Stop::Picture) return;
  if (outcome.stop == Stop::Rectangle) return fail(mapPath, outcome.error);
  const bool going = outcome.stop == Stop::None;
  if (outcome.stop == Stop::Refused) ui_.MessageBox(outcome.refused.error, kEditCaption, MessageIcon::Exclamation);
  if (!going) ForgetChangeLines();
  window_.UpdateCommandUI();
  ShowEditedSet();
  if (!going) return;
  std::vector<int> changed(std::size_t(set->FrameCount() > 0 ? std::min(mapped, set->FrameCount()) : 0));
  std::iota(changed.begin(), changed.end(), 0);
  SelectChangedFrames(changed);
}

}  // namespace noxa::shell
