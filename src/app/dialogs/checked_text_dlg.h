#pragma once
// Asks for one line of text that a command checks before it takes it (the
// frames to move, a range to reverse). OK runs the check: a refusal is said
// inside the dialog, under the field, whose text is selected to be typed
// over, and the dialog stays open; Cancel, Esc and the close box end it.

#include <functional>

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class CheckedTextDlg : public QDialog {
  Q_OBJECT

 public:
  // Why a text cannot be taken, in one line; empty when it can.
  using Check = std::function<QString(const QString& text)>;

  CheckedTextDlg(const QString& title, const QString& label, const QString& text, Check check,
                 QWidget* parent = nullptr);

  QString Text() const;
  QLineEdit* Field() const { return field_; }
  QPushButton* OkButton() const { return ok_; }
  // The refusal on show; empty while there is none.
  QString Refusal() const;

  void accept() override;

 private:
  QLineEdit* field_;
  QLabel* refusal_;
  QPushButton* ok_;
  Check check_;
};
