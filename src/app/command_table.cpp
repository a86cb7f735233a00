#include "app/command_table.h"

#include <array>

#include "app/main_frame.h"
#include "app/shell_strings.h"

namespace noxa::shell {
namespace {

using M = CMainFrame;
constexpr MenuPopup kNone = MenuPopup::None;
constexpr MenuPopup kFile = MenuPopup::File;
constexpr MenuPopup kView = MenuPopup::View;
constexpr MenuPopup kHelp = MenuPopup::Help;

// Within a popup the rows stand in menu order; toolbar buttons follow their slot.
const std::array kTable = {
    CommandRow{kIdFileOpen, kFile, "&Open...\tCtrl+O", false, "Ctrl+O", 1, false,
               "Open files.", nullptr, &M::OnFileOpen, nullptr},
    CommandRow{kIdSaveOneTga, kFile, "&Save\tCtrl+S", false, "Ctrl+S", 2, false,
               "Save one TGA file.", nullptr, &M::OnSaveOneTga, nullptr},
    CommandRow{kIdSaveAllTga, kFile, "Save &As...", false, "Ctrl+A", 3, false,
               "Save all file as TGA.", nullptr, &M::OnSaveAllTga, nullptr},
    CommandRow{kIdRecentFileFirst, kFile, "Recent File", true, nullptr, 0, false,
               kRecentFilePrompt, nullptr, nullptr, nullptr},
    CommandRow{kIdAppExit, kFile, "E&xit", true, nullptr, 0, false,
               "Quit the application; prompts to save documents", "Exit", &M::OnAppExit,
               nullptr},
    CommandRow{kIdViewToolbar, kView, "&Toolbar", false, nullptr, 0, false,
               "Show or hide the toolbar", "Toggle ToolBar", &M::OnViewToolbar,
               &M::IsToolbarShown},
    CommandRow{kIdViewStatusBar, kView, "&Status Bar", false, nullptr, 0, false,
               "Show or hide the status bar", "Toggle StatusBar", &M::OnViewStatusBar,
               &M::IsStatusBarShown},
    CommandRow{kIdGotoFrame, kView, "Go to frame...", false, "Ctrl+G", 6, false,
               "Go to some frame.", nullptr, &M::OnGotoFrame, nullptr},
    CommandRow{kIdNextFrame, kView, "&Next \tSpace", false, "Space", 5, false,
               "Show next frame.", nullptr, &M::OnNextFrame, nullptr},
    CommandRow{kIdPrevFrame, kView, "&Previous\tHome", false, "Home", 4, true,
               "Show previous frame.", nullptr, &M::OnPrevFrame, nullptr},
    CommandRow{kIdDDrawInfo, kHelp, "DDraw Info", false, "Ctrl+I", 9, false,
               "Show DDraw information.", nullptr, &M::OnDDrawInfo, nullptr},
    CommandRow{kIdFileInfo, kHelp, "Show file info...", false, nullptr, 7, true,
               "Show file information.", nullptr, &M::OnFileInfo, nullptr},
    CommandRow{kIdFrameInfo, kHelp, "Curent frame Info.", false, nullptr, 8, false,
               "Show information about curent frame.", nullptr, &M::OnFrameInfo, nullptr},
    CommandRow{kIdAppAbout, kHelp, "&About Noxa...", false, nullptr, 10, false,
               "Display program information, version number and copyright", "About",
               &M::OnAppAbout, nullptr},
    CommandRow{kIdEditCopy, kNone, nullptr, false, "Ctrl+Ins", 0, false,
               "Copy the selection and put it on the Clipboard", nullptr, nullptr, nullptr},
    CommandRow{kIdNextPane, kNone, nullptr, false, "F6", 0, false,
               "Switch to the next window pane", nullptr, nullptr, nullptr},
    CommandRow{kIdPrevPane, kNone, nullptr, false, "Shift+F6", 0, false,
               "Switch back to the previous window pane", nullptr, nullptr, nullptr},
    CommandRow{kIdBlankButton1, kNone, nullptr, false, nullptr, 11, true, "", nullptr, nullptr,
               nullptr},
    CommandRow{kIdBlankButton2, kNone, nullptr, false, nullptr, 12, false, "", nullptr, nullptr,
               nullptr},
};

}  // namespace

std::span<const CommandRow> CommandTable() { return kTable; }

const CommandRow* FindCommand(int id) {
  for (const CommandRow& row : kTable) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

const char* PopupTitle(MenuPopup popup) {
  switch (popup) {
    case MenuPopup::File: return "&File";
    case MenuPopup::View: return "&View";
    case MenuPopup::Help: return "&Help";
    case MenuPopup::None: break;
  }
  return "";
}

}  // namespace noxa::shell
