#pragma once
// The one table of user commands. Menus, accelerators, toolbar buttons and
// status-bar prompts are all built by looping over it; a command's id is the
// number it has always had.

#include <span>

class CMainFrame;

namespace noxa::shell {

enum CommandId : int {
  kIdSaveOneTga = 32772,
  kIdSaveAllTga = 32773,
  kIdNextFrame = 32774,
  kIdPrevFrame = 32775,
  kIdFileOpen = 32776,
  kIdDDrawInfo = 32777,
  kIdFileInfo = 32779,
  kIdBlankButton1 = 32781,
  kIdBlankButton2 = 32782,
  kIdGotoFrame = 32783,
  kIdFrameInfo = 32784,
  kIdFileNew = 57600,
  kIdFileOpenDocument = 57601,
  kIdRecentFileFirst = 57616,
  kIdRecentFileLast = 57631,
  kIdEditCopy = 57634,
  kIdAppAbout = 57664,
  kIdAppExit = 57665,
  kIdNextPane = 57680,
  kIdPrevPane = 57681,
  kIdViewToolbar = 59392,
  kIdViewStatusBar = 59393,
};

enum class MenuPopup { None, File, View, Help };

using CommandHandler = void (CMainFrame::*)();
using CommandCheck = bool (CMainFrame::*)() const;

struct CommandRow {
  int id;
  MenuPopup popup;
  const char* menuText;        // exactly as shown, the key text after a tab; null for none
  bool menuSeparatorBefore;
  const char* shortcut;        // QKeySequence portable text; null for none
  int toolbarSlot;             // 1-based from the left, separators not counted; 0 for none
  bool toolbarSeparatorBefore;
  const char* prompt;          // status-bar prompt; empty for none
  const char* tooltip;         // null: the button shows no tooltip
  CommandHandler handler;      // null: nothing handles it, so it is always disabled
  CommandCheck checked;        // null: the item carries no check mark
};

std::span<const CommandRow> CommandTable();

// The row of `id`, or null.
const CommandRow* FindCommand(int id);

// The popup titles of the menu bar, in order.
const char* PopupTitle(MenuPopup popup);

}  // namespace noxa::shell
