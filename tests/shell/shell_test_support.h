#pragma once
// Helpers of the shell tests: a recorder of message boxes and a user
// interface that records what the viewer asked of it.

#include <string>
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

class FakeUserInterface : public UserInterface {
 public:
  void MessageBox(const std::string& text, const std::string& caption, MessageIcon) override {
    messages.push_back(caption + ": " + text);
  }
  std::optional<ChosenFile> OpenFileDialog(const FileDialogRequest&) override {
    ++fileDialogs;
    return std::nullopt;
  }
  std::optional<std::string> SaveFileDialog(const FileDialogRequest&) override {
    ++fileDialogs;
    return std::nullopt;
  }
  int GotoFrameDialog(int currentFrame, int) override {
    ++gotoDialogs;
    return currentFrame;
  }
  void RequestRepaint() override { ++repaints; }

  std::vector<std::string> messages;
  int fileDialogs = 0;
  int gotoDialogs = 0;
  int repaints = 0;
};

}  // namespace noxa::testing
