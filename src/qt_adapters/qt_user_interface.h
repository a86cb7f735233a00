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

#include "ports/user_interface.h"

namespace noxa {

// Shows a modal message box with an OK button only, owned by `owner`.
void ShowQtMessageBox(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon);

// What a QtUserInterface shows its messages and its Go to frame dialog with.
using MessageBoxShower =
    std::function<void(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon)>;
// Runs the Go to frame dialog over `owner`; its own messages go to `ui`.
using GotoFrameRunner = std::function<int(QWidget* owner, UserInterface& ui, int currentFrame, int lastFrame)>;

struct QtDialogs {
  MessageBoxShower messageBox = ShowQtMessageBox;  // tests record instead of blocking
  GotoFrameRunner gotoFrame;                       // null: the dialog leaves the frame as it is
};

// Gives the keyboard back to `owner` after a modal window of its own closed.
void ReturnFocusAfterModal(QWidget* owner);

// "Desc|*.a;*.b|Other|*.c||" becomes {"Desc (*.a *.b)", "Other (*.c)"}. The
// list ends at the first empty description; a description without its
// pattern is dropped.
QStringList QtFileFilters(const std::string& filter);

class QtUserInterface : public UserInterface {
 public:
  // Dialogs and message boxes are owned by `owner`, which may be null and may
  // be set later (the main window does not exist while its view is made); a
  // message shown while a modal window is up is owned by that window.
  explicit QtUserInterface(QWidget* owner = nullptr, QtDialogs dialogs = {})
      : owner_(owner), dialogs_(std::move(dialogs)) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }
  QWidget* Owner() const { return owner_; }
  // The folder the open and save dialogs start in; every file chosen in them
  // moves it to that file's folder. Empty: the process's current folder.
  void SetDialogFolder(const QString& folder) { dialogFolder_ = folder; }
  const QString& DialogFolder() const { return dialogFolder_; }

  void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon = MessageIcon::None) override;
  std::optional<ChosenFile> OpenFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
  int GotoFrameDialog(int currentFrame, int lastFrame) override;
  void RequestRepaint() override;

 private:
  QPointer<QWidget> owner_;
  QtDialogs dialogs_;
  QString dialogFolder_;
};

}  // namespace noxa
