/*
 * A fixed-size modal dialog that edits a current frame number against a read-only last frame. The
 * constructor builds the controls and places them in dialog units. The first show writes the
 * members into the fields. UpdateData moves values between the members and the fields in either
 * direction, and each edit of the current frame is read back at once and capped at the last frame.
 * RunGotoFrameDialog seeds both members, runs the dialog and returns m_currentFrame, whatever exec
 * returned.
 */
#include "app/dialogs/goto_frame_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/dialogs/dialog_units.h"
#include "dialog_fields/dialog_integer.h"
#include "ports/user_interface.h"

namespace {

using noxa::shell::DialogUnitsToPixels;

constexpr const char* kParseIntegerMessage = "Please enter an integer.";
constexpr const char* kLargeFrameMessage = "Very large current frame!";
constexpr const char* kLargeFrameCaption = "WARNING";

// Restores the flag on every way out of an exchange.
class ExchangeGuard {
 public:
  // Keeps the earlier value, so an exchange begun inside another leaves the flag set when it ends.
  explicit ExchangeGuard(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
  ~ExchangeGuard() { flag_ = previous_; }
  ExchangeGuard(const ExchangeGuard&) = delete;
  ExchangeGuard& operator=(const ExchangeGuard&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

}  // namespace

CGotoFrameDlg::CGotoFrameDlg(noxa::UserInterface& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui_(ui),
      okButton_(new QPushButton(QStringLiteral("OK"), this)),
      numFramesLabel_(new QLabel(QStringLiteral("Num frames:"), this)),
      lastFrameField_(new QLineEdit(this)),
      currentFrameField_(new QLineEdit(this)),
      warningLabel_(new QLabel(QStringLiteral("Warning! Starting from 0.(zero)"), this)) {
  setWindowTitle(QStringLiteral("Go to frame..."));
  okButton_->setDefault(true);
  numFramesLabel_->setAlignment(Qt::AlignCenter);
  lastFrameField_->setReadOnly(true);
  warningLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTabOrder(okButton_, lastFrameField_);
  setTabOrder(lastFrameField_, currentFrameField_);
  PlaceControls();
  connect(okButton_, &QPushButton::clicked, this, &CGotoFrameDlg::OnOK);
  connect(currentFrameField_, &QLineEdit::textEdited, this, &CGotoFrameDlg::OnChangeCurrentFrame);
}

void CGotoFrameDlg::PlaceControls() {
  const auto base = noxa::shell::BaseUnitsOf(font());
  okButton_->setGeometry(DialogUnitsToPixels(QRect(166, 7, 50, 14), base));
  numFramesLabel_->setGeometry(DialogUnitsToPixels(QRect(7, 7, 56, 14), base));
  lastFrameField_->setGeometry(DialogUnitsToPixels(QRect(67, 7, 39, 15), base));
  currentFrameField_->setGeometry(DialogUnitsToPixels(QRect(117, 7, 40, 14), base));
  warningLabel_->setGeometry(DialogUnitsToPixels(QRect(14, 26, 136, 9), base));
  // The whole dialog is fixed at 223 by 41 units, so a larger font grows it in step with its
  // controls.
  setFixedSize(DialogUnitsToPixels(QSize(223, 41), base));
}

int CGotoFrameDlg::DoModal() { return exec(); }

int RunGotoFrameDialog(QWidget* owner, noxa::UserInterface& ui, int currentFrame, int lastFrame) {
  CGotoFrameDlg dialog(ui, owner);
  dialog.m_lastFrame = lastFrame;
  dialog.m_currentFrame = currentFrame;
  dialog.DoModal();
  // The result of exec is ignored. A Cancel or close still returns the value last read into
  // m_currentFrame.
  return dialog.m_currentFrame;
}

void CGotoFrameDlg::showEvent(QShowEvent* event) {
  // The fields are filled on the first show only, so a later show keeps what the user typed.
  if (!initialised_) {
    initialised_ = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

void CGotoFrameDlg::OnInitDialog() {
  UpdateData(false);
  okButton_->setFocus();
}

bool CGotoFrameDlg::UpdateData(bool saveAndValidate) {
  // The flag stays set for the whole exchange, so OnChangeCurrentFrame returns at once if it is
  // reached meanwhile.
  ExchangeGuard guard(exchanging_);
  if (!saveAndValidate) {
    WriteField(*currentFrameField_, m_currentFrame);
    WriteField(*lastFrameField_, m_lastFrame);
    return true;
  }
  // The current frame is read first. If it fails, the last frame is not read and its member is
  // left as it was.
  return ReadField(*currentFrameField_, m_currentFrame) && ReadField(*lastFrameField_, m_lastFrame);
}

bool CGotoFrameDlg::ReadField(QLineEdit& field, int& member) {
  // The text is cut to kDialogIntegerTextLimit characters before parsing.
  const QByteArray text = field.text().left(int(noxa::shell::kDialogIntegerTextLimit)).toLatin1();
  const std::optional<int> value = noxa::shell::ReadDialogInteger(text.toStdString());
  if (value) {
    member = *value;
    return true;
  }
  // On a failed parse the member keeps its previous value.
  ui_.MessageBox(kParseIntegerMessage, "", noxa::MessageIcon::Exclamation);
  field.setFocus();
  field.selectAll();
  return false;
}

void CGotoFrameDlg::WriteField(QLineEdit& field, int value) {
  const QString text = QString::fromStdString(noxa::shell::WriteDialogInteger(value));
  // Unchanged text is not set again, which leaves the cursor and selection of that field alone.
  if (field.text() != text) field.setText(text);
}

void CGotoFrameDlg::OnChangeCurrentFrame() {
  if (exchanging_) return;
  UpdateData(true);
  // For example, with a last frame of 99, typing 120 shows the warning, caps the member at 99 and
  // writes 99 back. If the read failed, the comparison uses the value held before.
  if (m_currentFrame > m_lastFrame) {
    ui_.MessageBox(kLargeFrameMessage, kLargeFrameCaption);
    m_currentFrame = m_lastFrame;
    UpdateData(false);
  }
}

void CGotoFrameDlg::OnOK() {
  // The dialog closes only when both fields read. Otherwise ReadField has already reported the
  // error and focused the bad field.
  if (UpdateData(true)) accept();
}
