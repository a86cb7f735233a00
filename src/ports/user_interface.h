#pragma once
// The operations on the user that the viewer's commands need. The Qt shell
// implements them with real dialogs; tests implement them with fakes that
// record what was asked and answer as the test says.

#include <optional>
#include <string>

namespace noxa {

enum class MessageIcon { None, Stop, Exclamation };

// What the open and save dialogs are given. `filter` is the bar-separated
// form "Description|*.a;*.b|Other|*.c||"; the shell translates it.
struct FileDialogRequest {
  std::string defaultExtension;  // without the dot; empty for none
  std::string initialName;       // empty for none
  unsigned flags = 0;
  std::string filter;
};

// What the open dialog yields when it ends with OK.
struct ChosenFile {
  std::string path;       // full path
  std::string name;       // file name without folder and extension
  std::string extension;  // without the dot; empty when the name has none
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // Modal, owned by the main window, OK button only.
  virtual void MessageBox(const std::string& text, const std::string& caption,
                          MessageIcon icon = MessageIcon::None) = 0;
  // Empty when the dialog did not end with OK.
  virtual std::optional<ChosenFile> OpenFileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) = 0;
  // Runs the Go to frame dialog and returns its current-frame value, whichever
  // way the dialog was closed.
  virtual int GotoFrameDialog(int currentFrame, int lastFrame) = 0;
  // Invalidates the main window without erasing and has it painted at once.
  virtual void RequestRepaint() = 0;
};

// The application name: the caption of every message box given none of its own.
inline constexpr const char* kApplicationName = "NOXA";

}  // namespace noxa
