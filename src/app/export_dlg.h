#pragma once
// File > Export: noxatool export's options as a dialog, each field made from
// the option row the command line reads (tool/option_rows.h), so the window
// and the command offer the same choices with the same words. The dialog
// hands back noxatool's own arguments.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QLineEdit;
class QSettings;
class QWidget;

namespace noxa::shell {

class ExportDlg : public QDialog {
  Q_OBJECT

 public:
  // `folder` is where the frames go unless the user says otherwise.
  explicit ExportDlg(const QString& folder, QWidget* parent = nullptr);

  // The options as noxatool export takes them: "-o FOLDER" and each field
  // that differs from its row's default.
  QStringList Arguments() const;

  // The choices of the last export, kept in a group of their own ("Export")
  // of the program's settings; the frames are left out, since they belong to
  // the file they were chosen for.
  void RestoreChoices(QSettings& settings);
  void KeepChoices(QSettings& settings) const;

  QLineEdit* FolderField() const { return folder_; }
  // The field of the row named `name` ("format", "frames", ...), or null.
  QWidget* Field(const char* name) const;

 private:
  struct RowField {
    const char* name;
    const char* defaultValue;
    QWidget* widget;
  };
  QLineEdit* folder_ = nullptr;
  std::vector<RowField> fields_;
};

}  // namespace noxa::shell
