#pragma once
// The fields of one of noxatool's commands, one for each of its option rows
// that the window does not answer itself (export_targets.h), made from the
// rows alone: an option noxatool gains appears here with no change to the
// window, under its own words (its help is the field's tooltip).

#include <QString>
#include <QStringList>
#include <QWidget>
#include <span>
#include <vector>

#include "tool_options/option_rows.h"

class QLabel;
class QSettings;

namespace noxa::shell {

class CommandFields : public QWidget {
  Q_OBJECT

 public:
  CommandFields(const char* command, std::span<const tool::OptionRow> rows, QWidget* parent = nullptr);

  const char* Command() const { return command_; }

  // The options as noxatool takes them: a flag that is ticked, each value of
  // a repeatable option (the field holds them with ';' between), and every
  // other value that differs from its row's default. A field that does not
  // fit gives nothing.
  QStringList Arguments() const;

  // The field of the row named `name`, or null.
  QWidget* Field(const char* name) const;

  // The value of the row named `name` as noxatool would be given it: ""
  // when left out, when its field is disabled, or when there is no such row.
  QString Value(const char* name) const;
  // The values of a repeatable row, each trimmed, none empty.
  QStringList Values(const char* name) const;
  // A whole number's value; `none` when it is left out.
  int Number(const char* name, int none) const;
  // Back to the row's default (or "left out").
  void Reset(const char* name);

  // A line under the field of the row named `name` ("" hides it): what the
  // dialog did to a value it could not keep. It goes when the field is edited.
  void SetNote(const char* name, const QString& note);
  QString Note(const char* name) const;

  // Disables the field of the row named `name` ("" for none), which then
  // gives no option: it does not fit the format chosen.
  void SetUnfit(const char* name);

  // The values in the settings' current group, one key per row name.
  void Restore(QSettings& settings);
  void Keep(QSettings& settings) const;

 signals:
  // A field's value changed.
  void Changed();

 private:
  struct RowField {
    const tool::OptionRow* row;
    QWidget* widget;
    QLabel* note;
  };
  const RowField* Find(const char* name) const;
  const char* command_;
  std::vector<RowField> fields_;
};

}  // namespace noxa::shell
