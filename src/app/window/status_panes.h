#pragma once
// The panes of the main window's status bar: the message pane, which shows a
// prompt or the idle text, and the CAP, NUM and SCRL indicators.

#include <QString>

#include "app/window/lock_indicators.h"

class QLabel;
class QStatusBar;

namespace noxa::shell {

class StatusPanes {
 public:
  explicit StatusPanes(QStatusBar& bar);

  // An empty prompt blanks the pane; ShowIdle brings the idle text back.
  void ShowPrompt(const QString& prompt);
  // What a change or a drop did, or why it did nothing: it stays until the
  // next prompt or ShowIdle (the next command, another file).
  void ShowLine(const QString& line) { ShowPrompt(line); }
  void ShowIdle();
  // Stands for the idle text while it is not empty (the rate while frames
  // play); shown at once when it changes.
  void SetIdleOverride(const QString& text);
  void ShowLocks(const LockStates& locks);

  QString MessageText() const;
  QString CapsText() const;
  QString NumText() const;
  QString ScrollText() const;

 private:
  QLabel* message_;
  QLabel* caps_;
  QLabel* num_;
  QLabel* scroll_;
  QString idleOverride_;
};

}  // namespace noxa::shell
