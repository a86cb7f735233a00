/*
 * Manages four labels placed on the given status bar: a stretching message label first, then three
 * fixed-width indicator labels. The methods here are the only way text is set on them, and the
 * accessors read back what each label currently shows.
 */
#include "app/window/status_panes.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>

#include "app/window/shell_strings.h"

namespace noxa::shell {
namespace {

// An indicator pane keeps the width of its text while it is blank.
QLabel* MakeIndicator(QStatusBar& bar, const char* text) {
  auto* label = new QLabel(&bar);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setAlignment(Qt::AlignCenter);
  const int width = label->fontMetrics().horizontalAdvance(QString::fromLatin1(text));
  // The width of the indicator's text, plus both frame edges and 8 pixels of margin, so a lit and
  // a blank indicator take the same room.
  label->setMinimumWidth(width + 2 * label->frameWidth() + 8);
  bar.addPermanentWidget(label);
  return label;
}

void Light(QLabel& pane, const std::optional<bool>& on, const char* text) {
  // An unknown lock state (an empty optional) shows as off, leaving the pane blank.
  pane.setText(on.value_or(false) ? QString::fromLatin1(text) : QString());
}

}  // namespace

StatusPanes::StatusPanes(QStatusBar& bar)
    : message_(new QLabel(&bar)),
      caps_(MakeIndicator(bar, kCapsIndicator)),
      num_(MakeIndicator(bar, kNumIndicator)),
      scroll_(MakeIndicator(bar, kScrollIndicator)) {
  message_->setTextFormat(Qt::PlainText);
  // A long line is cut at the bar's end rather than widening the window.
  message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Index 0 with stretch 1 puts the message left of the permanent indicators and gives it all
  // spare width.
  bar.insertWidget(0, message_, 1);
  ShowIdle();
}

void StatusPanes::ShowPrompt(const QString& prompt) { message_->setText(prompt); }

void StatusPanes::ShowIdle() {
  message_->setText(idleOverride_.isEmpty() ? QString::fromLatin1(kIdleText) : idleOverride_);
}

void StatusPanes::SetIdleOverride(const QString& text) {
  // Setting the same text again returns early, so a line shown by ShowLine is not overwritten by
  // the idle text on each repeat.
  if (text == idleOverride_) return;
  idleOverride_ = text;
  ShowIdle();
}

void StatusPanes::ShowLocks(const LockStates& locks) {
  Light(*caps_, locks.caps, kCapsIndicator);
  Light(*num_, locks.num, kNumIndicator);
  Light(*scroll_, locks.scroll, kScrollIndicator);
}

QString StatusPanes::MessageText() const { return message_->text(); }
QString StatusPanes::CapsText() const { return caps_->text(); }
QString StatusPanes::NumText() const { return num_->text(); }
QString StatusPanes::ScrollText() const { return scroll_->text(); }

}  // namespace noxa::shell
