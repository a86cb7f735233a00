#pragma once
// File > Export: what to export of the open file (the frame on show, all
// frames, a list of frames, or the animation), as what (PNG or TGA files, a
// sprite sheet with its JSON, an animated GIF or WebP) and where, with the
// options of the noxatool command that makes it as fields made from that
// command's option rows. The dialog hands back noxatool's own command line,
// which the window runs (window_export.h), so both write the same bytes.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <map>

#include "app/export_dialog/export_targets.h"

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
};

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

  // The choices of the last export, kept in a group of the program's
  // settings ("Export"): what, as what, where, and each command's fields.
  // A list of frames is not kept: it belongs to the file it was typed for.
  void RestoreChoices(QSettings& settings);
  void KeepChoices(QSettings& settings) const;

  ExportWhat What() const;
  const ExportTarget& Target() const;

  // The dialog's parts, as a user meets them.
  QRadioButton* WhatChoice(ExportWhat what) const { return whatChoices_.at(what); }
  QLineEdit* FramesField() const { return frames_; }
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
  QString SuggestedFile(const ExportTarget& target) const;

  ExportSubject subject_;
  std::map<ExportWhat, QRadioButton*> whatChoices_;
  QLineEdit* frames_ = nullptr;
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
