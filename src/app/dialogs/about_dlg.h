#pragma once
// The About box: the application icon, four lines about the program, and a
// framed notice with a picture on each side. OK, Enter, Esc and the close box
// end it.

#include <QDialog>

class QPushButton;

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  int DoModal() { return exec(); }

  QPushButton* OkButton() const { return okButton_; }

 private:
  QPushButton* okButton_ = nullptr;
};
