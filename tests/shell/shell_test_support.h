#pragma once
// A recorder of the message boxes the shell shows, for the shell tests.

#include <vector>

#include <QString>
#include <QWidget>

#include "app/dialogs/goto_frame_dlg.h"
#include "qt_adapters/qt_user_interface.h"

namespace noxa::testing {

struct ShownMessage {
  QString text;
  QString caption;
  MessageIcon icon = MessageIcon::None;
  QWidget* owner = nullptr;
};

// Records the message boxes of the user interfaces given its Shower(); none
// blocks. It is to outlive them.
class MessageLog {
 public:
  MessageLog() = default;
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  MessageBoxShower Shower() {
    return [this](QWidget* owner, const QString& text, const QString& caption, MessageIcon icon) {
      messages.push_back({text, caption, icon, owner});
    };
  }
  // Dialogs for a QtUserInterface: messages recorded here, the program's own
  // Go to frame dialog.
  QtDialogs Dialogs() { return {Shower(), RunGotoFrameDialog}; }

  std::vector<ShownMessage> messages;
};

}  // namespace noxa::testing
