#pragma once
// What the window's editing asks the user: the questions before changes are
// dropped or a file is written, the file dialogs of the edit commands, and
// the lines of text Move and Reverse take. Each has a default that shows a
// real dialog; tests answer in its place.

#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "format/coding/colour_taking.h"

class QWidget;

namespace noxa::shell {

enum class UnsavedAnswer { Save, Discard, Cancel };
enum class PaletteAnswer { KeepIndices, KeepColours, Cancel };

// What the editing commands ask the user. Each has a default that shows a
// real dialog; tests answer in its place.
struct EditPrompts {
  // "Save the changes to ball.tgp?" before a command that would drop them.
  std::function<UnsavedAnswer(QWidget* owner, const QString& fileName)> askUnsaved;
  // The file changed on disk while changes are not saved: true reads it
  // again, dropping them.
  std::function<bool(QWidget* owner, const QString& fileName)> askReloadChanged;
  // Picture files (one, or several when `many`), the dialog starting in
  // `folder`; empty when cancelled.
  std::function<QStringList(QWidget* owner, const QString& title, bool many, const QString& folder)> choosePictures;
  // One file to read (a palette, a sheet's map), the dialog starting in
  // `folder`; empty when cancelled.
  std::function<QString(QWidget* owner, const QString& title, const QString& filter, const QString& folder)> chooseFile;
  // The name to save the set under; empty when cancelled.
  std::function<QString(QWidget* owner, const QString& suggested)> chooseSaveName;
  // A line of text (frames to move, a range to reverse), which `check`
  // refuses with a line (empty: taken) while the dialog stays open; nothing
  // when cancelled.
  std::function<std::optional<QString>(QWidget* owner, const QString& title, const QString& label, const QString& text,
                                       const std::function<QString(const QString&)>& check)>
      askText;
  // Colours the palette lacks, listed: true takes the nearest entries.
  std::function<bool(QWidget* owner, const QString& list)> askNearest;
  // How a palette is applied.
  std::function<PaletteAnswer(QWidget* owner)> askPaletteKeep;
  // A yes or no question (a sheet's map with another count of frames than the set).
  std::function<bool(QWidget* owner, const QString& question)> confirm;
  // A save over the file read finds it changed by another program since:
  // true replaces it all the same.
  std::function<bool(QWidget* owner, const QString& fileName)> askReplaceChanged;
  // A save over the file read finds it deleted: true saves the set under
  // its name all the same.
  std::function<bool(QWidget* owner, const QString& fileName)> askSaveDeleted;
  // Before the first save of a file read with problems: what the save
  // cannot keep, one line each; true saves.
  std::function<bool(QWidget* owner, const QString& lines)> askSaveWithLosses;
};

// The prompts with real dialogs.
EditPrompts DefaultEditPrompts();

// The colours a palette lacks, as askNearest lists them: the first few with
// their pixels, and how many more.
QString MissingColoursText(const std::vector<MissingColour>& missing);

}  // namespace noxa::shell
