/*
 * Edits two key colours at once: a 5-6-5 word as one to four hex digits, and a palette index from
 * 0 to 255. SetKeys fills both fields, and WordKey and IndexKey read them back after the dialog is
 * accepted.
 */
#include "app/dialogs/key_colour_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

KeyColourDlg::KeyColourDlg(QWidget* parent)
    : QDialog(parent), wordField_(new QLineEdit(this)), indexField_(new QSpinBox(this)) {
  setWindowTitle(QStringLiteral("Key colour"));
  wordField_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{1,4}")), wordField_));
  indexField_->setRange(0, 255);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QFormLayout(this);
  layout->addRow(QStringLiteral("16-bit sets, 5-6-5 word (hex):"), wordField_);
  layout->addRow(QStringLiteral("8-bit sets, palette index:"), indexField_);
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // An empty word cannot be taken.
  connect(wordField_, &QLineEdit::textChanged, this,
          [buttons, this] { buttons->button(QDialogButtonBox::Ok)->setEnabled(wordField_->hasAcceptableInput()); });
}

void KeyColourDlg::SetKeys(std::uint16_t wordKey, std::uint8_t indexKey) {
  // The word is padded to four upper-case digits, so 0x1F shows as "001F".
  wordField_->setText(QStringLiteral("%1").arg(wordKey, 4, 16, QLatin1Char('0')).toUpper());
  indexField_->setValue(indexKey);
}

// The field is read as base 16. If the parse fails, toUInt gives 0.
std::uint16_t KeyColourDlg::WordKey() const { return std::uint16_t(wordField_->text().toUInt(nullptr, 16)); }

std::uint8_t KeyColourDlg::IndexKey() const { return std::uint8_t(indexField_->value()); }
