#pragma once
// The style's icons for buttons a window shows only now and then (a bar's
// extension arrow, a dock's float and close buttons), read from the style
// when they are first drawn instead of when the window is built. The style
// reads them from image files, and the first such read loads every image
// format plugin of the toolkit: at the start that stood between the window
// and its first paint, for buttons that are not on show. The icons are the
// style's own, and look the same.

#include <QProxyStyle>

namespace noxa::shell {

class DeferredStyleIcons : public QProxyStyle {
 public:
  // Over `style`, which it then owns: the application's own, as the
  // platform, -style or QT_STYLE_OVERRIDE chose it.
  explicit DeferredStyleIcons(QStyle* style);

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace noxa::shell
