// Saving the changed set: over its file (checking first that it is still
// the one read), or under another name, always as the kind of file it was
// read as; and the copy an export of the changed set reads.

#include "app/editing/window_editing.h"

#include <filesystem>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/editing/editing_window.h"
#include "app/window/nox_view.h"
#include "system_files/file_writer.h"
#include "viewer/changed_set_view.h"
#include "viewer/viewer_state.h"

namespace noxa::shell {

WindowEditing::SaveOutcome WindowEditing::SaveFrameSetTo(const QString& path) {
  EditedFrameSet* set = EditedSet();
  if (set == nullptr) return SaveOutcome::Failed;
  if (!edit_.LossToldBefore() && !set->LostOnSave().empty()) {
    QString lines;
    for (const std::string& line : set->LostOnSave()) lines += QString::fromStdString(line) + '\n';
    if (!prompts_.askSaveWithLosses(Owner(), lines)) return SaveOutcome::Declined;
    edit_.LossTold();
  }
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes = set->Save(error);
  if (!bytes) {
    ui_.MessageBox(error, kEditCaption, MessageIcon::Exclamation);
    return SaveOutcome::Failed;
  }
  auto written = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
  edit_.Wrote(written);
  const std::string target = QFile::encodeName(path).toStdString();
  const QString name = QFileInfo(path).fileName();
  // Over the file read, the write checks that it is still the one read:
  // another program's change or deletion since is asked about, never
  // written over unseen.
  WriteOptions options;
  options.readFirst = IsFileRead(target) ? state_.heldFile.get() : nullptr;
  WriteResult result = WriteWhole(target, *written, options);
  if (result.failure == WriteFailure::ChangedSinceRead) {
    if (!prompts_.askReplaceChanged(Owner(), name)) return SaveOutcome::Declined;
    // The file as it is now is the one replaced; a change after this
    // question is found again.
    const HeldFile now(target);
    options.readFirst = &now;
    result = WriteWhole(target, *written, options);
  } else if (result.failure == WriteFailure::DeletedSinceRead) {
    if (!prompts_.askSaveDeleted(Owner(), name)) return SaveOutcome::Declined;
    options.readFirst = nullptr;
    result = WriteWhole(target, *written, options);
  }
  folderRefused_ =
      result.failure == WriteFailure::FolderRefuses ||
      (result.failure == WriteFailure::WriteProtected && !QFileInfo(QFileInfo(path).absolutePath()).isWritable());
  if (!result.Written()) {
    ui_.MessageBox(result.error, kEditCaption, MessageIcon::Exclamation);
    return SaveOutcome::Failed;
  }
  // The file now on disk is the one a later save goes over.
  auto held = std::make_shared<HeldFile>(target);
  held->LetGo();
  state_.heldFile = std::move(held);
  return SaveOutcome::Saved;
}

std::optional<ExportedCopy> WindowEditing::CopyOfChangedSet() {
  EditedFrameSet* set = edit_.Set();
  if (set == nullptr) return std::nullopt;
  std::string error;
  const std::optional<std::vector<std::uint8_t>> bytes = set->Save(error);
  ExportedCopy copy;
  copy.folder = std::make_shared<QTemporaryDir>();
  copy.file = QFile::decodeName(state_.filePath.c_str());
  copy.copy = copy.folder->filePath(QFileInfo(copy.file).fileName());
  if (bytes && !copy.folder->isValid()) error = copy.folder->errorString().toStdString();
  if (bytes && copy.folder->isValid()) {
    const WriteResult result = WriteWhole(QFile::encodeName(copy.copy).toStdString(), *bytes);
    if (result.Written()) return copy;
    error = copy.copy.toStdString() + ": " + result.error;
  }
  ui_.MessageBox(error, "Export", MessageIcon::Exclamation);
  return std::nullopt;
}

bool WindowEditing::IsFileRead(const std::string& path) const {
  if (!state_.heldFile || !state_.heldFile->Held()) return false;
  const auto place = [](const std::string& name) {
    std::error_code error;
    std::filesystem::path found = std::filesystem::weakly_canonical(name, error);
    return error ? std::filesystem::absolute(name, error).lexically_normal() : found;
  };
  return place(path) == place(state_.filePath);
}

bool WindowEditing::SaveFrameSet() {
  if (!edit_.Unsaved()) return true;
  const QString path = QFile::decodeName(state_.filePath.c_str());
  const SaveOutcome outcome = SaveFrameSetTo(path);
  if (outcome == SaveOutcome::Declined) return false;
  if (outcome == SaveOutcome::Failed) {
    // A file that cannot be replaced whole (other hard links, a folder that
    // takes no temporary file) can still be written under another name;
    // a folder that takes no file is not offered again.
    const QString chosen = prompts_.chooseSaveName(Owner(), folderRefused_ ? NameInAnotherFolder(path) : path);
    if (!chosen.isEmpty()) ChoseFile(chosen);
    const QString other = chosen.isEmpty() ? chosen : NameForSetKind(chosen);
    if (other.isEmpty() || SaveFrameSetTo(other) != SaveOutcome::Saved) return false;
    edit_.Saved();
    state_.filePath = QFile::encodeName(other).toStdString();
    window_.SavedUnder(other);
    ShowSavedSet();
    window_.FollowFileOnShow();
    window_.RefreshCaption();
    return true;
  }
  edit_.Saved();
  ShowSavedSet();
  window_.FollowFileOnShow();
  window_.RefreshCaption();
  window_.UpdateCommandUI();
  return true;
}

QString WindowEditing::NameInAnotherFolder(const QString& path) const {
  const QFileInfo info(path);
  const QString refused = info.absolutePath();
  for (const QString& folder : {DialogFolder(), QDir::homePath()}) {
    if (!folder.isEmpty() && QFileInfo(folder).absoluteFilePath() != refused)
      return QDir(folder).filePath(info.fileName());
  }
  return QDir(QDir::tempPath()).filePath(info.fileName());
}

void WindowEditing::ShowSavedSet() {
  if (!edit_.Written()) return;
  if (View()) View()->ForgetKeyMask();
  noxa::ShowSavedSet(state_, ui_, edit_.Written());
  edit_.Showing(state_.file.get());
}

void WindowEditing::OnSaveFrameSet() { SaveFrameSet(); }

// A save writes the kind of file that was read. A name whose extension is
// another kind's (a TGP's frames under .tbf, which holds one picture) would
// be a file that is not what its name says: the name with the set's own
// extension is offered instead, or nothing is saved.
QString WindowEditing::NameForSetKind(const QString& chosen) {
  const EditedFrameSet* set = edit_.Set();
  if (set == nullptr) return chosen;
  const QFileInfo info(chosen);
  const QString named = info.suffix().toLower();
  const QString kind = set->Container() == ImageFormat::Tbf   ? QStringLiteral("tbf")
                       : set->Container() == ImageFormat::Tgp ? QStringLiteral("tgp")
                                                              : QStringLiteral("taf");
  if (named == kind || (named != "tbf" && named != "tgp" && named != "taf")) return chosen;
  const QString fixed = info.dir().filePath(info.completeBaseName() + '.' + kind);
  const int frames = set->FrameCount();
  QString question = QStringLiteral("%1 is a name for a %2 file, but this set is saved as the %3 file it is")
                         .arg(info.fileName(), named.toUpper(), kind.toUpper());
  if (named == "tbf" && frames > 1)
    question += QStringLiteral(" (a TBF file holds one picture; the set has %1 frames)").arg(frames);
  question += QStringLiteral(". Save it as %1 instead%2?")
                  .arg(QFileInfo(fixed).fileName(),
                       QFileInfo::exists(fixed) ? QStringLiteral(", replacing the file of that name") : QString());
  return prompts_.confirm(Owner(), question) ? fixed : QString();
}

void WindowEditing::OnSaveFrameSetAs() {
  if (state_.fileOpen != 1) return;
  QString other = prompts_.chooseSaveName(Owner(), QFile::decodeName(state_.filePath.c_str()));
  if (other.isEmpty() || EditedSet() == nullptr) return;
  ChoseFile(other);
  other = NameForSetKind(other);
  if (other.isEmpty() || SaveFrameSetTo(other) != SaveOutcome::Saved) return;
  edit_.Saved();
  const QFileInfo info(other);
  state_.filePath = QFile::encodeName(info.absoluteFilePath()).toStdString();
  state_.fileName = QFile::encodeName(info.completeBaseName()).toStdString();
  state_.fileExt = QFile::encodeName(info.suffix()).toStdString();
  window_.SavedUnder(info.absoluteFilePath());
  ShowSavedSet();
  window_.FollowFileOnShow();
  window_.RefreshCaption();
  window_.UpdateCommandUI();
}

}  // namespace noxa::shell
