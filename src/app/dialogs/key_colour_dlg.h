#pragma once
// Asks for the key colour as the files store it: a 5-6-5 word in hex for
// 16-bit sets, a palette index for 8-bit (paletted) sets. Both are asked at
// once, so the choice holds whichever kind of set is open next.

#include <cstdint>

#include <QDialog>

class QLineEdit;
class QSpinBox;

class KeyColourDlg : public QDialog {
  Q_OBJECT

 public:
  explicit KeyColourDlg(QWidget* parent = nullptr);

  void SetKeys(std::uint16_t wordKey, std::uint8_t indexKey);
  std::uint16_t WordKey() const;
  std::uint8_t IndexKey() const;

  QLineEdit* WordField() const { return wordField_; }
  QSpinBox* IndexField() const { return indexField_; }

 private:
  QLineEdit* wordField_;
  QSpinBox* indexField_;
};
