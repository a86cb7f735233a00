#pragma once
// The user interface of the viewer's commands on Qt: OK-only message boxes,
// the Qt open and save dialogs, the Go to frame dialog, and the repaint of
// the main window.

#include <functional>
#include <string>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/user_interface.h"

namespace noxa {

// Shows a modal message box with an OK button only; an empty caption shows
// the application name. Every message of the program goes through here.
void ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                    MessageIcon icon = MessageIcon::None);

// Replaces what ShowMessageBox does (tests record messages instead of
// blocking); an empty function restores the real message box. Returns the
// function it replaced.
using MessageBoxFunction =
    std::function<void(QWidget* owner, const QString& text, const QString& caption,
                       MessageIcon icon)>;
MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function);

// Gives the keyboard back to `owner` after a modal window of its own closed.
void ReturnFocusAfterModal(QWidget* owner);

// "Desc|*.a;*.b|Other|*.c||" becomes {"Desc (*.a *.b)", "Other (*.c)"}. The
// list ends at the first empty description; a description without its
// pattern is dropped.
QStringList QtFileFilters(const std::string& filter);

class QtUserInterface : public UserInterface {
 public:
  // Dialogs and message boxes are owned by `owner`, which may be null and may
  // be set later (the main window does not exist while its view is made).
  explicit QtUserInterface(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }
  QWidget* Owner() const { return owner_; }

  void MessageBox(const std::string& text, const std::string& caption,
                  MessageIcon icon = MessageIcon::None) override;
  std::optional<ChosenFile> OpenFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
  int GotoFrameDialog(int currentFrame, int lastFrame) override;
  void RequestRepaint() override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace noxa
