/*
 * Builds one form row per noxatool option, for the export dialog, and turns the user's entries
 * back into that tool's command-line arguments. The constructor makes each field from its option
 * row and adds a hidden note row under it; Find looks fields up by option name for Value, Values,
 * Number, Reset, SetNote, Note and Field. A disabled field counts as left out everywhere: Value
 * gives "", and Arguments skips it. Keep and Restore carry the fields between sessions in
 * QSettings, keyed by option name.
 */
#include "app/export_dialog/command_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <cstring>

#include "app/export_dialog/export_targets.h"

namespace noxa::shell {
namespace {

using tool::OptionKind;
using tool::OptionRow;

// Several values of a repeatable option in one field.
constexpr char kValueSeparator = ';';

// A whole number without a default may be left out: one below the lowest
// stands for that, shown as "(default)".
bool MayBeLeftOut(const OptionRow& row) { return *row.defaultValue == '\0'; }

// A row with choices becomes a combo box whatever its kind, because that test comes before the
// Integer one.
QWidget* FieldFor(const OptionRow& row, QWidget* parent) {
  QWidget* field = nullptr;
  if (row.kind == OptionKind::Flag) {
    field = new QCheckBox(parent);
  } else if (*row.choices) {
    auto* choice = new QComboBox(parent);
    choice->addItems(QString::fromLatin1(row.choices).split('|'));
    choice->setCurrentText(QString::fromLatin1(row.defaultValue));
    field = choice;
  } else if (row.kind == OptionKind::Integer) {
    auto* number = new QSpinBox(parent);
    // With lowest 1 and no default, the range becomes 0..highest and 0 shows as "(default)", which
    // ValueOf turns into "" so that no option is passed.
    if (MayBeLeftOut(row)) {
      number->setRange(row.lowest - 1, row.highest);
      number->setSpecialValueText(QStringLiteral("(default)"));
      number->setValue(row.lowest - 1);
    } else {
      number->setRange(row.lowest, row.highest);
      number->setValue(QString::fromLatin1(row.defaultValue).toInt());
    }
    field = number;
  } else {
    auto* text = new QLineEdit(QString::fromLatin1(row.defaultValue), parent);
    const QString value = QString::fromLatin1(row.valueName);
    // Repeatable options hint at the separator, e.g. "file; ...".
    text->setPlaceholderText(row.repeatable ? value + kValueSeparator + QStringLiteral(" ...") : value);
    field = text;
  }
  QString help = QString::fromLatin1(row.help);
  if (row.repeatable) help += QStringLiteral(" Several go in one line with '%1' between them.").arg(kValueSeparator);
  field->setToolTip(help);
  field->setObjectName(QString::fromLatin1(row.name));
  return field;
}

// The field's value as noxatool reads it; "" when left out.
QString ValueOf(const QWidget* field) {
  // An integer with no default sits at its minimum while it shows "(default)"; only then is it
  // empty, so a spin box with a real default always gives a number.
  if (auto* choice = qobject_cast<const QComboBox*>(field)) return choice->currentText();
  if (auto* number = qobject_cast<const QSpinBox*>(field)) {
    return number->value() == number->minimum() && !number->specialValueText().isEmpty()
               ? QString()
               : QString::number(number->value());
  }
  if (auto* text = qobject_cast<const QLineEdit*>(field)) return text->text().trimmed();
  return {};
}

}  // namespace

CommandFields::CommandFields(const char* command, std::span<const OptionRow> rows, QWidget* parent)
    : QWidget(parent), command_(command) {
  auto* form = new QFormLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  // Each RowField keeps a pointer into `rows`, so the rows must outlive this widget.
  for (const OptionRow& row : rows) {
    // Rows skipped here get no field: Find returns null for them, and Value gives "".
    if (AnsweredByTheWindow(row)) continue;
    QWidget* field = FieldFor(row, this);
    form->addRow(QString::fromStdString(tool::FieldLabel(row)) + ':', field);
    auto* note = new QLabel(this);
    note->setObjectName(QString::fromLatin1(row.name) + QStringLiteral("-note"));
    note->setWordWrap(true);
    form->addRow(QString(), note);
    // The note row stays hidden until SetNote gives it text.
    form->setRowVisible(note, false);
    fields_.push_back({&row, field, note});
    // A user's edit ends the note; the dialog's own changes come before it
    // sets one.
    const auto edited = [this, form, note] {
      form->setRowVisible(note, false);
      note->clear();
      emit Changed();
    };
    if (auto* flag = qobject_cast<QCheckBox*>(field)) connect(flag, &QCheckBox::toggled, this, edited);
    else if (auto* choice = qobject_cast<QComboBox*>(field))
      connect(choice, &QComboBox::currentIndexChanged, this, edited);
    else if (auto* number = qobject_cast<QSpinBox*>(field)) connect(number, &QSpinBox::valueChanged, this, edited);
    else if (auto* text = qobject_cast<QLineEdit*>(field)) connect(text, &QLineEdit::textChanged, this, edited);
  }
}

// Linear search by option name. The first match wins, so a name repeated in `rows` reaches only
// its first field.
const CommandFields::RowField* CommandFields::Find(const char* name) const {
  for (const RowField& field : fields_) {
    if (std::strcmp(field.row->name, name) == 0) return &field;
  }
  return nullptr;
}

QString CommandFields::Value(const char* name) const {
  const RowField* field = Find(name);
  // A disabled field reads as left out, the same as an empty one.
  return field && field->widget->isEnabled() ? ValueOf(field->widget) : QString();
}

QStringList CommandFields::Values(const char* name) const {
  QStringList values;
  // "a; ;b" gives ["a", "b"]: the pieces are trimmed and empty ones dropped.
  for (const QString& value : Value(name).split(kValueSeparator)) {
    if (!value.trimmed().isEmpty()) values << value.trimmed();
  }
  return values;
}

int CommandFields::Number(const char* name, int none) const {
  const QString value = Value(name);
  // `none` stands for a field left out, missing or disabled. Text that is not a number gives 0
  // through toInt.
  return value.isEmpty() ? none : value.toInt();
}

void CommandFields::Reset(const char* name) {
  const RowField* field = Find(name);
  if (!field) return;
  const QString value = QString::fromLatin1(field->row->defaultValue);
  if (auto* number = qobject_cast<QSpinBox*>(field->widget)) {
    // An option with no default goes back to its "(default)" minimum rather than to a number.
    number->setValue(MayBeLeftOut(*field->row) ? number->minimum() : value.toInt());
  } else if (auto* text = qobject_cast<QLineEdit*>(field->widget)) {
    text->setText(value);
  } else if (auto* choice = qobject_cast<QComboBox*>(field->widget)) {
    choice->setCurrentText(value);
  }
}

void CommandFields::SetNote(const char* name, const QString& note) {
  const RowField* field = Find(name);
  if (!field) return;
  field->note->setText(note);
  // An empty note hides its row again.
  static_cast<QFormLayout*>(layout())->setRowVisible(field->note, !note.isEmpty());
}

QString CommandFields::Note(const char* name) const {
  const RowField* field = Find(name);
  return field ? field->note->text() : QString();
}

QWidget* CommandFields::Field(const char* name) const {
  const RowField* field = Find(name);
  return field ? field->widget : nullptr;
}

void CommandFields::SetUnfit(const char* name) {
  // Only the named field is disabled; every other field is enabled again, so only one field is
  // unfit at a time.
  for (const RowField& field : fields_) field.widget->setEnabled(std::strcmp(field.row->name, name) != 0);
}

QStringList CommandFields::Arguments() const {
  QStringList arguments;
  for (const RowField& field : fields_) {
    if (!field.widget->isEnabled()) continue;
    const QString option = QStringLiteral("--") + QString::fromLatin1(field.row->name);
    if (auto* flag = qobject_cast<const QCheckBox*>(field.widget)) {
      if (flag->isChecked()) arguments << option;
    } else if (field.row->repeatable) {
      for (const QString& value : Values(field.row->name)) arguments << option << value;
    } else if (const QString value = ValueOf(field.widget);
               !value.isEmpty() && value != QString::fromLatin1(field.row->defaultValue)) {
      arguments << option << value;
    }
  }
  return arguments;
}

void CommandFields::Restore(QSettings& settings) {
  for (const RowField& field : fields_) {
    const QVariant kept = settings.value(QString::fromLatin1(field.row->name));
    // Options missing from the settings keep what the constructor set.
    if (!kept.isValid()) continue;
    if (auto* flag = qobject_cast<QCheckBox*>(field.widget)) flag->setChecked(kept.toBool());
    else if (auto* choice = qobject_cast<QComboBox*>(field.widget)) choice->setCurrentText(kept.toString());
    else if (auto* number = qobject_cast<QSpinBox*>(field.widget)) number->setValue(kept.toInt());
    else if (auto* text = qobject_cast<QLineEdit*>(field.widget)) text->setText(kept.toString());
  }
}

void CommandFields::Keep(QSettings& settings) const {
  for (const RowField& field : fields_) {
    const QString key = QString::fromLatin1(field.row->name);
    if (auto* flag = qobject_cast<const QCheckBox*>(field.widget)) settings.setValue(key, flag->isChecked());
    else if (auto* number = qobject_cast<const QSpinBox*>(field.widget)) settings.setValue(key, number->value());
    else settings.setValue(key, ValueOf(field.widget));
  }
}

}  // namespace noxa::shell
