/*
 * Holds the default dialogs behind frame-set edits and the FrameSetEdit methods that take up the
 * file on show for editing. DefaultEditPrompts packs the dialog functions into one EditPrompts
 * value. Begin reads the whole shown file into shared bytes, opens an EditedFrameSet from them,
 * and keeps those bytes, the frames on show and the shown stream. Forget clears all of that.
 * IsOwnWrite tells whether a file on disk holds exactly the bytes kept in written_.
 */
#include "app/window/frame_set_edit.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/dialogs/checked_text_dlg.h"
#include "format/file_stream.h"
#include "viewer/viewer_state.h"

namespace noxa::shell {
namespace {

// Entries are split by ";;"; the second entry lets a file with any extension be picked.
constexpr const char* kPictureFilter = "Pictures (*.png *.tga *.webp);;All files (*)";

// Save is the default, so Enter saves; Escape, closing the box or any other result counts as
// Cancel.
UnsavedAnswer AskUnsaved(QWidget* owner, const QString& fileName) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Noxa"), QStringLiteral("Save the changes to %1?").arg(fileName),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save: return UnsavedAnswer::Save;
    case QMessageBox::Discard: return UnsavedAnswer::Discard;
    default: return UnsavedAnswer::Cancel;
  }
}

// No is the default, so a stray Enter keeps the changes made here rather than dropping them.
bool AskReloadChanged(QWidget* owner, const QString& fileName) {
  return QMessageBox::question(owner, QStringLiteral("Noxa"),
                               QStringLiteral("%1 was changed by another program. Read it again and drop the "
                                              "changes made here?")
                                   .arg(fileName),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

// A cancelled single choice gives an empty string, so it becomes an empty list; callers get a list
// either way.
QStringList ChoosePictures(QWidget* owner, const QString& title, bool many, const QString& folder) {
  if (many) return QFileDialog::getOpenFileNames(owner, title, folder, QString::fromLatin1(kPictureFilter));
  const QString one = QFileDialog::getOpenFileName(owner, title, folder, QString::fromLatin1(kPictureFilter));
  return one.isEmpty() ? QStringList() : QStringList{one};
}

QString ChooseFile(QWidget* owner, const QString& title, const QString& filter, const QString& folder) {
  return QFileDialog::getOpenFileName(owner, title, folder, filter);
}

QString ChooseSaveName(QWidget* owner, const QString& suggested) {
  return QFileDialog::getSaveFileName(owner, QStringLiteral("Save Frame Set As"), suggested,
                                      QStringLiteral("Frame sets (*.tbf *.tgp *.taf);;All files (*)"));
}

// Returns nullopt when the dialog is not accepted, otherwise the text the dialog holds; `check` is
// handed to the dialog unchanged.
std::optional<QString> AskText(QWidget* owner, const QString& title, const QString& label, const QString& text,
                               const std::function<QString(const QString&)>& check) {
  CheckedTextDlg dialog(title, label, text, check, owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Text();
}

// Returns true only when the added button was clicked; Cancel, Escape or closing the box give
// false.
bool AskNearest(QWidget* owner, const QString& list) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Noxa"),
                  QStringLiteral("The palette lacks these colours (pixels of each):"), QMessageBox::Cancel, owner);
  box.setInformativeText(list);
  QPushButton* nearest = box.addButton(QStringLiteral("Take the nearest entries"), QMessageBox::AcceptRole);
  box.setDefaultButton(QMessageBox::Cancel);
  box.exec();
  return box.clickedButton() == nearest;
}

// A box closed without either button matches neither pointer and falls through to Cancel.
PaletteAnswer AskPaletteKeep(QWidget* owner) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Noxa"),
                  QStringLiteral("Keep the frames' palette indices (their colours change), or keep their colours "
                                 "(their indices change)?"),
                  QMessageBox::Cancel, owner);
  QPushButton* indices = box.addButton(QStringLiteral("Keep indices"), QMessageBox::AcceptRole);
  QPushButton* colours = box.addButton(QStringLiteral("Keep colours"), QMessageBox::AcceptRole);
  box.exec();
  if (box.clickedButton() == indices) return PaletteAnswer::KeepIndices;
  if (box.clickedButton() == colours) return PaletteAnswer::KeepColours;
  return PaletteAnswer::Cancel;
}

bool Confirm(QWidget* owner, const QString& question) {
  return QMessageBox::question(owner, QStringLiteral("Noxa"), question, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

// The button named for the write, and Cancel; `cancelFirst` makes Cancel
// the default, where the write would lose another program's work.
bool AskToWrite(QWidget* owner, const QString& question, const QString& write, bool cancelFirst) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Noxa"), question, QMessageBox::Cancel, owner);
  QPushButton* go = box.addButton(write, QMessageBox::AcceptRole);
  if (cancelFirst) {
    box.setDefaultButton(QMessageBox::Cancel);
  } else {
    box.setDefaultButton(go);
  }
  box.exec();
  return box.clickedButton() == go;
}

// Cancel is the default because this write would replace another program's newer file.
bool AskReplaceChanged(QWidget* owner, const QString& fileName) {
  return AskToWrite(owner,
                    QStringLiteral("%1 was changed by another program since it was read. Replace it with the set "
                                   "shown here?")
                        .arg(fileName),
                    QStringLiteral("Replace"), true);
}

// Save is the default here: the file is gone, so writing it loses no one's work.
bool AskSaveDeleted(QWidget* owner, const QString& fileName) {
  return AskToWrite(owner,
                    QStringLiteral("%1 was deleted by another program. Save the set shown here as %1?").arg(fileName),
                    QStringLiteral("Save"), false);
}

bool AskSaveWithLosses(QWidget* owner, const QString& lines) {
  return AskToWrite(owner, QStringLiteral("The file was read with problems; a save writes it whole:\n") + lines,
                    QStringLiteral("Save"), true);
}

}  // namespace

// The braced list fills EditPrompts by position, so this order must follow its members.
EditPrompts DefaultEditPrompts() {
  return {AskUnsaved, AskReloadChanged, ChoosePictures, ChooseFile,        ChooseSaveName, AskText,
          AskNearest, AskPaletteKeep,   Confirm,        AskReplaceChanged, AskSaveDeleted, AskSaveWithLosses};
}

// Once a set is open, it is returned as it stands without rereading the file, so edits made so far
// are kept.
EditedFrameSet* FrameSetEdit::Begin(const ViewerState& state, std::string& error) {
  if (set_) return &*set_;
  if (!state.file || state.fileOpen != 1) {
    error = "no frame set is shown";
    return nullptr;
  }
  FileStream& file = *state.file;
  // A negative size is clamped to 0, giving an empty buffer rather than the huge size_t a cast of
  // -1 would give.
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::size_t(std::max<std::int64_t>(0, file.Size())));
  // The stream's position is saved and restored so the viewer's own reads resume where they were.
  const std::int64_t back = file.Tell();
  file.Seek(0);
  const std::size_t got = file.Read(bytes->data(), bytes->size());
  file.Seek(back);
  // The buffer shrinks to what Read returned, so a short read leaves no trailing zeros for Open to
  // parse.
  bytes->resize(got);
  std::optional<EditedFrameSet> opened = EditedFrameSet::Open(bytes, error, FramesTaken::AsShown);
  // On failure nothing is kept, so a later Begin tries the file again; `error` carries Open's
  // reason.
  if (!opened) return nullptr;
  set_ = std::move(opened);
  opened_ = std::move(bytes);
  openedSet_ = state.frames;
  lossTold_ = false;
  shown_ = state.file.get();
  return &*set_;
}

void FrameSetEdit::Forget() {
  set_.reset();
  opened_.reset();
  openedSet_ = {};
  shown_ = nullptr;
  lossTold_ = false;
}

// The size is checked before anything is read, so a file of a different length is rejected without
// reading it; then each byte is compared as unsigned.
bool FrameSetEdit::IsOwnWrite(const QString& path) const {
  if (!written_) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() != qint64(written_->size())) return false;
  const QByteArray now = file.readAll();
  return now.size() == qsizetype(written_->size()) &&
         std::equal(now.begin(), now.end(), written_->begin(),
                    [](char a, std::uint8_t b) { return std::uint8_t(a) == b; });
}

}  // namespace noxa::shell
