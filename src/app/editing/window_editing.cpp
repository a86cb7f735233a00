// The window's editing at its core: the model made at the first change, a
// change taken from an operation and shown, the lines a command says in the
// message pane, and the folder the edit commands' dialogs start in.

#include "app/editing/window_editing.h"

#include <algorithm>
#include <limits>

#include <QFileInfo>
#include <QMainWindow>

#include "app/docks/frame_overview.h"
#include "app/editing/edit_prompts.h"
#include "app/editing/editing_window.h"
#include "app/window/nox_view.h"
#include "app/window/status_panes.h"
#include "viewer/changed_set_view.h"
#include "viewer/viewer_state.h"

namespace noxa::shell {

namespace {

// The lines of one command shown in the message pane; the rest are counted.
constexpr int kChangeLinesShown = 3;

}  // namespace

WindowEditing::WindowEditing(ViewerState& state, UserInterface& ui, EditingWindow& window)
    : state_(state), ui_(ui), window_(window) {}

QWidget* WindowEditing::Owner() const { return &window_.Window(); }
CNOXView* WindowEditing::View() const { return window_.View(); }
FrameOverview* WindowEditing::Overview() const { return window_.Overview(); }
StatusPanes* WindowEditing::Panes() const { return window_.MessagePanes(); }

void WindowEditing::SetPrompts(const EditPrompts& prompts) {
  const auto take = [](auto& mine, const auto& given) {
    if (given) mine = given;
  };
  take(prompts_.askUnsaved, prompts.askUnsaved);
  take(prompts_.askReloadChanged, prompts.askReloadChanged);
  take(prompts_.choosePictures, prompts.choosePictures);
  take(prompts_.chooseFile, prompts.chooseFile);
  take(prompts_.chooseSaveName, prompts.chooseSaveName);
  take(prompts_.askText, prompts.askText);
  take(prompts_.askNearest, prompts.askNearest);
  take(prompts_.askPaletteKeep, prompts.askPaletteKeep);
  take(prompts_.confirm, prompts.confirm);
  take(prompts_.askReplaceChanged, prompts.askReplaceChanged);
  take(prompts_.askSaveDeleted, prompts.askSaveDeleted);
  take(prompts_.askSaveWithLosses, prompts.askSaveWithLosses);
}

void WindowEditing::ShareDialogFolder(std::function<QString()> get, std::function<void(const QString&)> set) {
  sharedFolder_ = std::move(get);
  shareFolder_ = std::move(set);
}

QString WindowEditing::DialogFolder() const { return sharedFolder_ ? sharedFolder_() : ownFolder_; }

void WindowEditing::SetDialogFolder(const QString& folder) {
  if (folder.isEmpty()) return;
  if (shareFolder_) {
    shareFolder_(folder);
  } else {
    ownFolder_ = folder;
  }
}

void WindowEditing::ChoseFile(const QString& path) { SetDialogFolder(QFileInfo(path).absolutePath()); }

EditedFrameSet* WindowEditing::EditedSet() {
  if (state_.fileOpen != 1 || !state_.file) return nullptr;
  std::string error;
  EditedFrameSet* set = edit_.Begin(state_, error);
  if (set == nullptr) ui_.MessageBox(error, kEditCaption, MessageIcon::Exclamation);
  return set;
}

bool WindowEditing::TakeEdit(const EditResult& result) {
  if (!result.applied) {
    if (!result.error.empty()) ui_.MessageBox(result.error, kEditCaption, MessageIcon::Exclamation);
    return false;
  }
  const QString name = QString::fromStdString(result.name);
  if (result.unchanged) {
    SayChange(QStringLiteral("%1: the picture is the frame as it is; nothing changed.").arg(name));
    return true;
  }
  if (!ShowEditedSet()) return false;
  if (!result.resized.empty()) SayChange(QString::fromStdString(result.resized));
  if (result.nearestPixels > 0) {
    SayChange(QStringLiteral("%1: %2 pixels took the nearest colour.").arg(name).arg(result.nearestPixels));
  }
  if (result.partlyClearPixels > 0) {
    SayChange(QStringLiteral("%1: %2.").arg(name, QString::fromStdString(PartlyClearText(result.partlyClearPixels))));
  }
  return true;
}

// A command over many frames says the first few lines and counts the rest,
// so that the pane stays one short line.
void WindowEditing::SayChange(const QString& line) {
  changeLines_.append(line);
  QStringList shown = changeLines_.mid(0, kChangeLinesShown);
  if (changeLines_.size() > kChangeLinesShown) {
    shown.append(QStringLiteral("and %1 more").arg(changeLines_.size() - kChangeLinesShown));
  }
  if (Panes()) Panes()->ShowLine(shown.join(QStringLiteral("; ")));
}

void WindowEditing::ForgetChangeLines() {
  if (changeLines_.isEmpty()) return;
  changeLines_.clear();
  if (Panes()) Panes()->ShowIdle();
}

void WindowEditing::SelectChangedFrames(const std::vector<int>& frames) {
  if (Overview() != nullptr) Overview()->SelectFrames(frames);
}

ColourOptions WindowEditing::PictureColours() const {
  ColourOptions options;
  // A clear pixel takes the key colour the view shows as transparent.
  const ViewLook look = View() ? View()->Look() : ViewLook{};
  const EditedFrameSet* set = edit_.Set();
  const bool words = set == nullptr || set->Video() == kVideo16;
  options.transparent = words ? std::uint32_t(look.wordKey) : std::uint32_t(look.indexKey);
  return options;
}

bool WindowEditing::TakeColourEdit(const std::function<EditResult(const ColourOptions&)>& operation) {
  EditedFrameSet* set = edit_.Set();
  if (set == nullptr) return false;
  ColourOptions options = PictureColours();
  EditResult result = operation(options);
  if (!result.applied && !result.missing.empty()) {
    if (!prompts_.askNearest(Owner(), MissingColoursText(result.missing))) return false;
    options.nearest = true;
    result = operation(options);
  }
  return TakeEdit(result);
}

bool WindowEditing::ShowEditedSet() {
  EditedFrameSet* set = edit_.Set();
  if (set == nullptr) return false;
  FrameSetReading reading = set->Reading();
  std::string error;
  bool kept = true;
  if (reading.saveBound > std::numeric_limits<std::int32_t>::max() && !set->Save(error)) {
    // Only a set too large for the file's offsets gets here. The change
    // goes as if never made, a group's whole: undo and redo stay as the
    // user left them.
    ui_.MessageBox(error, kEditCaption, MessageIcon::Exclamation);
    set->Withdraw();
    reading = set->Reading();
    kept = false;
  }
  if (View()) View()->ForgetKeyMask();
  if (set->Changed()) {
    noxa::ShowEditedSet(state_, ui_, *set, std::move(reading));
  } else {
    // Every change undone: the file as Open showed it, to the last row.
    noxa::ShowFileAsOpened(state_, ui_, edit_.FileAsOpened(), edit_.SetAsOpened());
  }
  edit_.Showing(state_.file.get());
  window_.RefreshCaption();
  window_.FollowFileOnShow();
  window_.UpdateCommandUI();
  return kept;
}

std::vector<int> WindowEditing::TargetFrames() const {
  if (Overview() != nullptr && !Overview()->isHidden()) {
    std::vector<int> selected = Overview()->SelectedFrames();
    if (!selected.empty()) return selected;
  }
  return {state_.multiFrame == 1 ? state_.currentFrame : 0};
}

void WindowEditing::FollowFileOnShow() {
  // Another file, or the file read again: the changes belonged to the one before.
  if (edit_.Active() && (state_.file.get() != edit_.Shown() || state_.fileOpen != 1)) {
    edit_.Forget();
    window_.RefreshCaption();
  }
  // Another file, or another palette taken from the set: the try is over.
  if (tried_ && state_.frames.palette != tried_->tried) EndTriedPalette();
}

}  // namespace noxa::shell
