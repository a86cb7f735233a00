/*
 * A proxy style that, for five standard pixmaps, hands back an icon whose engine asks the base
 * style only when the icon is first painted, sized or listed. Every other icon goes straight to
 * the wrapped style. The engine keeps the style, the pixmap kind, a copy of the option and a
 * guarded pointer to the widget. It reads the real icon once and caches it for all later calls.
 */
#include "app/startup/deferred_style_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

namespace noxa::shell {
namespace {

// An icon that asks the style for itself the first time it is drawn or
// measured. It is never null: every style has these icons.
class StyleIconEngine : public QIconEngine {
 public:
  // What the style reads of `option` for these icons (the direction, the
  // palette) is in its base part, which is kept.
  StyleIconEngine(const QStyle* style, QStyle::StandardPixmap which, const QStyleOption* option, const QWidget* widget)
      : style_(style), which_(which), widget_(const_cast<QWidget*>(widget)) {
    // Copying slices off any derived part of the option. This keeps nothing pointing at the
    // caller's option after the constructor returns.
    if (option != nullptr) option_ = *option;
    hasOption_ = option != nullptr;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  // The clone carries the cached icon along when it has already been read.
  QIconEngine* clone() const override { return new StyleIconEngine(*this); }
  QString key() const override { return QStringLiteral("noxa-style-icon"); }
  // Answering false here means the style is never read just to answer isNull.
  bool isNull() override { return false; }

 private:
  const QIcon& Icon() {
    if (!read_) {
      // QPointer::data() is null once the widget has been destroyed, so a late first read passes
      // no widget instead of a dangling one.
      icon_ = style_->standardIcon(which_, hasOption_ ? &option_ : nullptr, widget_.data());
      read_ = true;
    }
    return icon_;
  }

  const QStyle* style_;
  QStyle::StandardPixmap which_;
  QPointer<QWidget> widget_;
  QStyleOption option_;
  bool hasOption_ = false;
  QIcon icon_;
  bool read_ = false;
};

bool ShownNowAndThen(QStyle::StandardPixmap icon) {
  switch (icon) {
    case QStyle::SP_ToolBarHorizontalExtensionButton:
    case QStyle::SP_ToolBarVerticalExtensionButton:
    case QStyle::SP_TitleBarNormalButton:
    case QStyle::SP_TitleBarCloseButton:
    case QStyle::SP_DockWidgetCloseButton: return true;
    default: return false;
  }
}

}  // namespace

DeferredStyleIcons::DeferredStyleIcons(QStyle* style) : QProxyStyle(style) {}

QIcon DeferredStyleIcons::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  // The engine reads from baseStyle(), not this proxy, so the read does not come back through this
  // override and produce another deferred icon.
  if (ShownNowAndThen(icon)) return QIcon(new StyleIconEngine(baseStyle(), icon, option, widget));
  return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace noxa::shell
