#pragma once
// On a GrayScale X visual Qt draws every colour as its grey level, the level
// being the pixel's value, and gives each window a colormap of its own whose
// cells it never sets: the levels then show as whatever the cells hold (black
// on most servers), and the depth message can hardly be read. While a
// GreyColormap lives, every top-level window of the application takes one
// colormap whose cell i is grey level i, installed as it is shown.

#include <QObject>
#include <cstdint>

class QApplication;

namespace noxa::shell {

class GreyColormap : public QObject {
 public:
  // Does nothing where the application does not draw on X, or where the
  // colormap cannot be made.
  GreyColormap(QApplication& application, unsigned long grayScaleVisual);
  ~GreyColormap() override;
  GreyColormap(const GreyColormap&) = delete;
  GreyColormap& operator=(const GreyColormap&) = delete;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void* connection_ = nullptr;  // the application's own xcb connection
  std::uint32_t colormap_ = 0;
};

}  // namespace noxa::shell
