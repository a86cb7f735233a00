#pragma once
// The Go to frame dialog: edits a frame number between the caller's current
// frame and the last frame, and hands back the number it last read, whichever
// way it is closed.

#include <QDialog>

namespace noxa {
class UserInterface;
}

class QLabel;
class QLineEdit;
class QPushButton;

class CGotoFrameDlg : public QDialog {
  Q_OBJECT

 public:
  // Control ids of the dialog's fields.
  static constexpr int kIdLastFrameField = 1000;
  static constexpr int kIdCurrentFrameField = 1001;

  // The dialog's own messages are shown through `ui`.
  explicit CGotoFrameDlg(noxa::UserInterface& ui, QWidget* parent = nullptr);

  // Set by the caller before DoModal; m_currentFrame is read back afterwards.
  int m_currentFrame = 0;
  int m_lastFrame = 0;

  int DoModal();

  // true reads the fields into the members (current frame first); false
  // writes the members into the fields. A failed read reports itself, focuses
  // the field with its text selected and returns false.
  bool UpdateData(bool saveAndValidate = true);

  QPushButton* OkButton() const { return okButton_; }
  QLineEdit* LastFrameField() const { return lastFrameField_; }
  QLineEdit* CurrentFrameField() const { return currentFrameField_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnInitDialog();
  void OnOK();
  void OnChangeCurrentFrame();
  bool ReadField(QLineEdit& field, int& member);
  void WriteField(QLineEdit& field, int value);
  void PlaceControls();

  noxa::UserInterface& ui_;
  QPushButton* okButton_;
  QLabel* numFramesLabel_;
  QLineEdit* lastFrameField_;
  QLineEdit* currentFrameField_;
  QLabel* warningLabel_;
  bool initialised_ = false;
  bool exchanging_ = false;
};

// Runs the dialog modally over `owner` from `currentFrame` and hands back the
// number it last read, whichever way it was closed.
int RunGotoFrameDialog(QWidget* owner, noxa::UserInterface& ui, int currentFrame, int lastFrame);
