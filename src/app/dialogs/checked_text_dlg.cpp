#include "app/dialogs/checked_text_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CheckedTextDlg::CheckedTextDlg(const QString& title, const QString& label, const QString& text, Check check,
                               QWidget* parent)
    : QDialog(parent),
      field_(new QLineEdit(text, this)),
      refusal_(new QLabel(this)),
      ok_(nullptr),
      check_(std::move(check)) {
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  auto* prompt = new QLabel(label, this);
  prompt->setBuddy(field_);
  layout->addWidget(prompt);
  layout->addWidget(field_);
  refusal_->setTextFormat(Qt::PlainText);
  refusal_->setWordWrap(true);
  refusal_->setStyleSheet(QStringLiteral("color: #c00000"));
  refusal_->hide();
  layout->addWidget(refusal_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CheckedTextDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A refusal is of the text it was given: typing puts it away.
  connect(field_, &QLineEdit::textEdited, this, [this] { refusal_->hide(); });
  field_->selectAll();
  field_->setFocus();
}

QString CheckedTextDlg::Text() const { return field_->text(); }

QString CheckedTextDlg::Refusal() const { return refusal_->isHidden() ? QString() : refusal_->text(); }

void CheckedTextDlg::accept() {
  const QString why = check_ ? check_(field_->text()) : QString();
  if (why.isEmpty()) {
    QDialog::accept();
    return;
  }
  refusal_->setText(why);
  refusal_->show();
  // A refusal wraps to the dialog's width; the dialog grows to show all of
  // its lines (a top-level layout asks only for one).
  layout()->activate();
  if (const int needed = layout()->totalHeightForWidth(width()); needed > height()) resize(width(), needed);
  field_->setFocus();
  field_->selectAll();
}
