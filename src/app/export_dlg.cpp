/*
 * Builds a dialog of fields from noxatool export's option rows, plus a folder field with a browse
 * button, and turns the entries into command-line arguments. Each shown row gets a widget chosen
 * by its kind and is recorded in fields_ with its name and default. Field finds widgets by that
 * name, RestoreChoices and KeepChoices move their values to and from the "Export" settings group,
 * and Arguments reads them back out. Restoring affects only fields already in fields_, so it
 * belongs after construction.
 */
#include "app/export_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <cstring>

#include "tool_options/option_rows.h"

namespace noxa::shell {
namespace {

using noxa::tool::OptionKind;
using noxa::tool::OptionRow;

// Rows the window answers itself: the folder has a field of its own, the
// window decides the workers and the summary, asks before replacing files,
// and writes no palette alone.
bool ShownInTheWindow(const OptionRow& row) {
  // Rows with these five names get no widget; every other export row does.
  for (const char* own : {"output", "jobs", "quiet", "overwrite", "palette"}) {
    if (std::strcmp(row.name, own) == 0) return false;
  }
  return true;
}

// "name-width" as a label: "Name width".
QString LabelOf(const OptionRow& row) {
  QString label = QString::fromLatin1(row.name).replace('-', ' ');
  // Example: "name-width" becomes "Name width:"; the row name must be non-empty for label[0].
  label[0] = label[0].toUpper();
  return label + ':';
}

QWidget* FieldFor(const OptionRow& row, QWidget* parent) {
  QWidget* field = nullptr;
  if (row.kind == OptionKind::Flag) {
    field = new QCheckBox(parent);
  } else if (std::strcmp(row.name, "format") == 0) {
    auto* choice = new QComboBox(parent);
    // The format row is a fixed choice of tga or png; a default matching neither leaves the box on
    // "tga", its first item.
    choice->addItems({"tga", "png"});
    choice->setCurrentText(QString::fromLatin1(row.defaultValue));
    field = choice;
  } else if (row.kind == OptionKind::Integer) {
    // One below the lowest stands for "not given": the row's own default.
    auto* number = new QSpinBox(parent);
    // Example: a row of 1 to 64 gets the range 0 to 64, and 0 shows "(default)".
    number->setRange(row.lowest - 1, row.highest);
    number->setSpecialValueText(QStringLiteral("(default)"));
    // An empty default starts the box at the sentinel; otherwise the default text is parsed as an
    // integer.
    number->setValue(*row.defaultValue ? QString::fromLatin1(row.defaultValue).toInt() : row.lowest - 1);
    field = number;
  } else {
    auto* text = new QLineEdit(QString::fromLatin1(row.defaultValue), parent);
    if (*row.valueName) text->setPlaceholderText(QString::fromLatin1(row.valueName));
    field = text;
  }
  field->setToolTip(QString::fromLatin1(row.help));
  // The widget is named after its option, as folder_ is named "output".
  field->setObjectName(QString::fromLatin1(row.name));
  return field;
}

constexpr const char* kGroup = "Export";
constexpr const char* kFolderKey = "folder";

// Every field but frames is saved and restored, so a frame list never carries over to the next
// export.
bool Remembered(const char* name) { return std::strcmp(name, "frames") != 0; }

// The field's value as noxatool reads it; "" when not given.
QString ValueOf(QWidget* field) {
  if (auto* choice = qobject_cast<QComboBox*>(field)) return choice->currentText();
  if (auto* number = qobject_cast<QSpinBox*>(field)) {
    // A box at its minimum reads as not given, so the sentinel value itself never becomes an
    // argument.
    return number->value() == number->minimum() ? QString() : QString::number(number->value());
  }
  if (auto* text = qobject_cast<QLineEdit*>(field)) return text->text().trimmed();
  return {};
}

}  // namespace

ExportDlg::ExportDlg(const QString& folder, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Export"));
  auto* form = new QFormLayout;
  folder_ = new QLineEdit(folder, this);
  folder_->setObjectName(QStringLiteral("output"));
  auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Export into"), folder_->text());
    // A cancelled folder chooser returns an empty string, which leaves the field as it was.
    if (!chosen.isEmpty()) folder_->setText(chosen);
  });
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(folder_);
  folderRow->addWidget(browse);
  form->addRow(QStringLiteral("Folder:"), folderRow);
  for (const OptionRow& row : noxa::tool::kExportOptions) {
    if (!ShownInTheWindow(row)) continue;
    QWidget* field = FieldFor(row, this);
    form->addRow(LabelOf(row), field);
    // The default is kept so that Arguments can leave out a value equal to it.
    fields_.push_back({row.name, row.defaultValue, field});
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
  setLayout(form);
}

QWidget* ExportDlg::Field(const char* name) const {
  for (const RowField& field : fields_) {
    if (std::strcmp(field.name, name) == 0) return field.widget;
  }
  return nullptr;
}

void ExportDlg::RestoreChoices(QSettings& settings) {
  settings.beginGroup(QString::fromLatin1(kGroup));
  const QString folder = settings.value(QString::fromLatin1(kFolderKey)).toString();
  // A missing or empty stored folder keeps the folder passed to the constructor.
  if (!folder.isEmpty()) folder_->setText(folder);
  for (const RowField& field : fields_) {
    const QVariant kept = settings.value(QString::fromLatin1(field.name));
    // Frames and keys never stored are both skipped, so their fields keep the row defaults.
    if (!Remembered(field.name) || !kept.isValid()) continue;
    if (auto* flag = qobject_cast<QCheckBox*>(field.widget)) flag->setChecked(kept.toBool());
    else if (auto* choice = qobject_cast<QComboBox*>(field.widget)) choice->setCurrentText(kept.toString());
    else if (auto* number = qobject_cast<QSpinBox*>(field.widget)) number->setValue(kept.toInt());
    else if (auto* text = qobject_cast<QLineEdit*>(field.widget)) text->setText(kept.toString());
  }
  settings.endGroup();
}

void ExportDlg::KeepChoices(QSettings& settings) const {
  settings.beginGroup(QString::fromLatin1(kGroup));
  settings.setValue(QString::fromLatin1(kFolderKey), folder_->text());
  for (const RowField& field : fields_) {
    if (!Remembered(field.name)) continue;
    const QString key = QString::fromLatin1(field.name);
    // Check boxes and spin boxes store their raw state, sentinel included, so a "(default)" box is
    // restored as the sentinel; combo and text fields store ValueOf's text.
    if (auto* flag = qobject_cast<QCheckBox*>(field.widget)) settings.setValue(key, flag->isChecked());
    else if (auto* number = qobject_cast<QSpinBox*>(field.widget)) settings.setValue(key, number->value());
    else settings.setValue(key, ValueOf(field.widget));
  }
  settings.endGroup();
  // Syncing writes the choices to storage at once instead of waiting for the settings object to
  // flush.
  settings.sync();
}

QStringList ExportDlg::Arguments() const {
  // The list starts with -o and the folder; it holds neither the command nor the input file.
  QStringList arguments{QStringLiteral("-o"), folder_->text()};
  for (const RowField& field : fields_) {
    const QString option = QStringLiteral("--") + QString::fromLatin1(field.name);
    if (auto* flag = qobject_cast<QCheckBox*>(field.widget)) {
      // A flag is passed bare, and only when checked.
      if (flag->isChecked()) arguments << option;
      continue;
    }
    const QString value = ValueOf(field.widget);
    // A value is passed only when it is non-empty and differs from the row default; a format of
    // "tga" with default "tga" is left out.
    if (!value.isEmpty() && value != QString::fromLatin1(field.defaultValue)) arguments << option << value;
  }
  return arguments;
}

}  // namespace noxa::shell
