#pragma once
// File > Export: what to export of the open file (the frame on show, all
// frames, a list of frames, or the animation), as what (PNG or TGA files, a
// sprite sheet with its JSON, an animated GIF or WebP) and where, with the
// options of the noxatool command that makes it as fields made from that
// command's option rows. The dialog hands back noxatool's own command line,
// which the window runs (window_export.h), so both write the same bytes.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "app/export_dialog/export_targets.h"
#include "format/containers/frame_table.h"
#include "tool_options/sheet_plan.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSettings;
class QStackedWidget;

namespace noxa {
struct ViewerState;
}

namespace noxa::shell {

class CommandFields;

// What the window has on show, which the choices are about.
struct ExportSubject {
  QString file;
  int frameCount = 0;
  int frameOnShow = 0;
  // The frames as noxatool reads them, whose sizes decide a sheet's; none
  // when not known (the sheet's size is then left to noxatool).
  std::vector<FrameEntry> rows = {};
  // A TGP cut short: the window shows its frame table as stored, noxatool
  // takes the frames followed from the start of the file.
  bool cut = false;
};

// The width of frame numbers that sort by name: the last frame's number's
// digits, at least 2 ("057.png" of 121 frames).
int CountWidth(int frameCount);

// The open file, its frames and the one on show.
ExportSubject ExportSubjectOf(const ViewerState& state);

class ExportDlg : public QDialog {
  Q_OBJECT

 public:
  explicit ExportDlg(const ExportSubject& subject, QWidget* parent = nullptr);

  // noxatool's command line: the command, the file, -o and the options.
  QStringList Arguments() const;

  // What stands in the way of running it, in the user's words; "" when
  // nothing does. OK is disabled meanwhile, and the words are shown.
  QString Problem() const;

  // What the user should know before it runs that does not stop it (a
  // sheet larger than graphics cards load); "" for nothing.
  QString Notice() const;

  // noxatool's words for what Notice says, each beside the dialog's, for
  // the outcome to say it as the dialog did.
  QList<QPair<QString, QString>> Rewordings() const;

  // The choices of the last export, kept in a group of the program's
  // settings ("Export"): what, as what, where, each command's fields, and
  // the lists of frames. A value that does not fit the file on show (a list
  // or a tag past its frames, a colour noxatool does not know) is dropped,
  // with a line under its field that says so: it never reaches a run.
  void RestoreChoices(QSettings& settings);
  void KeepChoices(QSettings& settings) const;

  ExportWhat What() const;
  const ExportTarget& Target() const;

  // The dialog's parts, as a user meets them.
  QRadioButton* WhatChoice(ExportWhat what) const { return whatChoices_.at(what); }
  QLineEdit* FramesField() const { return frames_; }
  QLineEdit* AnimationFramesField() const { return animationFrames_; }
  // The line under the list of frames or the animation's frames.
  QLabel* FramesNote() const { return framesNote_; }
  // The line under a field of the chosen command ("" for none).
  QString NoteOf(const char* name) const;
  QComboBox* AsChoice() const { return as_; }
  QLineEdit* WhereField() const { return where_; }
  QPushButton* OkButton() const { return ok_; }
  // The field of the chosen command's row named `name`, or null.
  QWidget* Field(const char* name) const;
  // Chooses "As" by its key ("gif").
  void ChooseAs(const char* key);

  // Refused while Problem() says something.
  void accept() override;

 private:
  void OnWhatChosen(ExportWhat what);
  void OnTargetChosen();
  void ShowWhere(const ExportTarget& before);
  void Recheck();
  CommandFields* Fields() const;
  CommandFields* FieldsOf(const char* command) const;
  QString SuggestedFile(const ExportTarget& target) const;
  std::optional<std::vector<int>> PickedFrames() const;
  QString FramesProblem() const;
  QString FieldsProblem() const;
  std::optional<tool::SheetPlan> Plan(tool::Naming naming) const;
  void DropWhatDoesNotFit();

  ExportSubject subject_;
  std::map<ExportWhat, QRadioButton*> whatChoices_;
  QLineEdit* frames_ = nullptr;
  QLineEdit* animationFrames_ = nullptr;
  QLabel* framesNote_ = nullptr;
  QLabel* notice_ = nullptr;
  QComboBox* as_ = nullptr;
  QLabel* whereLabel_ = nullptr;
  QLineEdit* where_ = nullptr;
  QStackedWidget* options_ = nullptr;
  QLabel* problem_ = nullptr;
  QPushButton* ok_ = nullptr;

  // Where the files went when "As" writes into a folder, and the folder of
  // the last file written when it writes one file.
  QString folder_;
  QString fileFolder_;
  // The last choice of each side, given back when the other side is chosen.
  QString framesKey_ = QStringLiteral("png");
  QString animationKey_ = QStringLiteral("gif");
  ExportWhat framesWhat_ = ExportWhat::AllFrames;
  const ExportTarget* shown_ = nullptr;
  bool adjusting_ = false;
};

}  // namespace noxa::shell
