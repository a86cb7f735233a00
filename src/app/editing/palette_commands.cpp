// Palettes from files: Edit > Palette gives an 8-bit set a file's colours,
// and View > Try Palette shows the set through them first, with a bar in the
// status bar that applies them (keeping the frames' indices or their
// colours) or goes back to the set's own.

#include "app/editing/window_editing.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>

#include "app/editing/editing_window.h"
#include "viewer/frame_loading.h"
#include "viewer/viewer_state.h"

namespace noxa::shell {

void WindowEditing::OnEditPalette() {
  if (state_.fileOpen != 1) return;
  const QString path =
      prompts_.chooseFile(Owner(), QStringLiteral("Palette"),
                          QStringLiteral("Palettes (*.pal *.act *.gpl *.taf);;All files (*)"), DialogFolder());
  if (path.isEmpty()) return;
  ChoseFile(path);
  EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  std::string error;
  const std::optional<PaletteRead> palette = ReadPaletteFile(QFile::encodeName(path).toStdString(), error);
  if (!palette) {
    ui_.MessageBox(QFileInfo(path).fileName().toStdString() + ": " + error, kEditCaption, MessageIcon::Exclamation);
    return;
  }
  // Cancel drops the palette read, and the set stays as it was.
  const PaletteAnswer keep = prompts_.askPaletteKeep(Owner());
  if (keep == PaletteAnswer::Cancel) return;
  // Any answer other than KeepIndices or Cancel keeps colours.
  const PaletteKeep how = keep == PaletteAnswer::KeepIndices ? PaletteKeep::Indices : PaletteKeep::Colours;
  TakeColourEdit([&](const ColourOptions& options) { return set->ReplacePalette(*palette, how, options); });
}

// The frames shown through the tried palette: the viewer decodes through the
// palette it holds, so the set and the model stay as they are.
void WindowEditing::OnTryPalette() {
  // Only an 8-bit set has a palette to try; anything else gets a message and nothing more.
  if (state_.fileOpen != 1 || state_.frames.video != kVideo8) {
    ui_.MessageBox(std::string("Only an 8-bit set has a palette to try another in place of."), kEditCaption,
                   MessageIcon::None);
    return;
  }
  const QString path =
      prompts_.chooseFile(Owner(), QStringLiteral("Try Palette"),
                          QStringLiteral("Palettes (*.pal *.act *.gpl *.taf);;All files (*)"), DialogFolder());
  if (path.isEmpty()) return;
  ChoseFile(path);
  std::string error;
  const std::optional<PaletteRead> palette = ReadPaletteFile(QFile::encodeName(path).toStdString(), error);
  if (!palette) {
    ui_.MessageBox(QFileInfo(path).fileName().toStdString() + ": " + error, kEditCaption, MessageIcon::Exclamation);
    return;
  }
  // The first try records the set's own palette and its size; later tries keep that record, so
  // Back always returns to the set's own palette, not an earlier try.
  if (!tried_) tried_ = TriedPalette{{}, state_.frames.palette, state_.frames.paletteBytes};
  // Each try is built from the palette read and the set's own palette, never from a previous try.
  tried_->tried = PaletteOver(*palette, tried_->own);
  tried_->entries = palette->entries;
  state_.frames.palette = tried_->tried;
  // The byte count follows the tried palette so the decode reads all of it.
  state_.frames.paletteBytes = state_.frames.palette.size();
  // The frame row is loaded again so it decodes through the tried palette.
  noxa::LoadFrameRow(state_, ui_, AfterSetupFailure::Repaint);
  // The bar is built once, owned by the window, and shown again by later tries.
  if (triedBar_ == nullptr) {
    triedBar_ = new QWidget(&window_.Window());
    auto* layout = new QHBoxLayout(triedBar_);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(triedBar_);
    label->setObjectName(QStringLiteral("triedPaletteName"));
    layout->addWidget(label);
    const auto button = [&](const QString& text, const std::function<void()>& act) {
      auto* push = new QPushButton(text, triedBar_);
      // The window is the connection's context, so each click acts only while the window exists.
      QObject::connect(push, &QPushButton::clicked, &window_.Window(), act);
      layout->addWidget(push);
    };
    button(QStringLiteral("Apply, keep indices"), [this] { ApplyTriedPalette(PaletteKeep::Indices); });
    button(QStringLiteral("Apply, keep colours"), [this] { ApplyTriedPalette(PaletteKeep::Colours); });
    button(QStringLiteral("Back"), [this] { BackFromTriedPalette(); });
    window_.Window().statusBar()->addPermanentWidget(triedBar_);
  }
  // The label is found by the object name given when the bar was built.
  triedBar_->findChild<QLabel*>(QStringLiteral("triedPaletteName"))
      ->setText(QStringLiteral("Trying %1").arg(QFileInfo(path).fileName()));
  triedBar_->show();
  window_.FollowFileOnShow();
}

// Only the try's record and the bar are dropped; callers restore the own palette themselves.
void WindowEditing::EndTriedPalette() {
  tried_.reset();
  if (triedBar_ != nullptr) triedBar_->hide();
}

void WindowEditing::BackFromTriedPalette() {
  if (!tried_) return;
  state_.frames.palette = tried_->own;
  state_.frames.paletteBytes = tried_->ownBytes;
  EndTriedPalette();
  noxa::LoadFrameRow(state_, ui_, AfterSetupFailure::Repaint);
  window_.FollowFileOnShow();
}

void WindowEditing::ApplyTriedPalette(PaletteKeep keep) {
  if (!tried_) return;
  // The palette is copied before Back clears `tried_`.
  const PaletteRead palette{tried_->tried, tried_->entries};
  // The set's own palette is restored first, so the model's change is made from the set as it
  // truly is.
  BackFromTriedPalette();
  EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  TakeColourEdit([&](const ColourOptions& options) { return set->ReplacePalette(palette, keep, options); });
  // The menu is refreshed so Undo and Save follow the change.
  window_.UpdateCommandUI();
}

}  // namespace noxa::shell
