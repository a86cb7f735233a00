#pragma once
// A recorder of the message boxes the shell shows, for the shell tests.

#include <vector>

#include <QString>
#include <QWidget>

#include "platform/qt_user_interface.h"

namespace noxa::testing {

struct ShownMessage {
  QString text;
  QString caption;
  MessageIcon icon = MessageIcon::None;
  QWidget* owner = nullptr;
};

// Records every message box shown while it lives; none blocks.
class MessageLog {
 public:
  MessageLog() {
    previous_ = SetMessageBoxFunction(
        [this](QWidget* owner, const QString& text, const QString& caption, MessageIcon icon) {
          messages.push_back({text, caption, icon, owner});
        });
  }
  ~MessageLog() { SetMessageBoxFunction(previous_); }
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  std::vector<ShownMessage> messages;

 private:
  MessageBoxFunction previous_;
};

}  // namespace noxa::testing
