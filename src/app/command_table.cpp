/*
 * Holds the program's one constant list of user commands and the lookups over it. Each row ties a
 * command id to its popup, menu text, shortcut, toolbar slot and status-bar prompt, and to either
 * a viewer function or a CMainFrame member. Rows that name neither, such as the recent-file
 * placeholder, have no handler. CommandTable hands out the rows in table order, FindCommand finds
 * one row by id, and PopupTitle gives each popup's menu-bar title.
 */
#include "app/command_table.h"

#include <array>

#include "app/main_frame.h"
#include "app/shell_strings.h"
#include "export/tga_export.h"
#include "viewer/viewer_commands.h"

namespace noxa::shell {
namespace {

using M = CMainFrame;
using enum MenuPopup;

// Within a popup the rows stand in menu order; toolbar buttons follow their slot.
const std::array kTable = {
    CommandRow{.id = kIdFileOpen, .popup = File, .menuText = "&Open...\tCtrl+O",
               .shortcut = "Ctrl+O", .toolbarSlot = 1, .prompt = "Open files.",
               .viewerCommand = OnFileOpen},
    CommandRow{.id = kIdSaveOneTga, .popup = File, .menuText = "&Save\tCtrl+S",
               .shortcut = "Ctrl+S", .toolbarSlot = 2, .prompt = "Save one TGA file.",
               .viewerCommand = OnSaveOneTga},
    CommandRow{.id = kIdSaveAllTga, .popup = File, .menuText = "Save &As...",
               .shortcut = "Ctrl+A", .toolbarSlot = 3, .prompt = "Save all file as TGA.",
               .viewerCommand = OnSaveAllTga},
    // A placeholder, grayed: the recent files themselves are added beside it.
    CommandRow{.id = kIdRecentFileFirst, .popup = File, .menuText = "Recent File",
               .menuSeparatorBefore = true, .prompt = kRecentFilePrompt},
    CommandRow{.id = kIdAppExit, .popup = File, .menuText = "E&xit", .menuSeparatorBefore = true,
               .prompt = "Quit the application; prompts to save documents", .tooltip = "Exit",
               .frameCommand = &M::OnAppExit},
    CommandRow{.id = kIdViewToolbar, .popup = View, .menuText = "&Toolbar",
               .prompt = "Show or hide the toolbar", .tooltip = "Toggle ToolBar",
               .frameCommand = &M::OnViewToolbar, .checked = &M::IsToolbarShown},
    CommandRow{.id = kIdViewStatusBar, .popup = View, .menuText = "&Status Bar",
               .prompt = "Show or hide the status bar", .tooltip = "Toggle StatusBar",
               .frameCommand = &M::OnViewStatusBar, .checked = &M::IsStatusBarShown},
    CommandRow{.id = kIdGotoFrame, .popup = View, .menuText = "Go to frame...",
               .shortcut = "Ctrl+G", .toolbarSlot = 6, .prompt = "Go to some frame.",
               .viewerCommand = OnGotoFrame},
    CommandRow{.id = kIdNextFrame, .popup = View, .menuText = "&Next \tSpace", .shortcut = "Space",
               .toolbarSlot = 5, .prompt = "Show next frame.", .viewerCommand = OnNextFrame},
    CommandRow{.id = kIdPrevFrame, .popup = View, .menuText = "&Previous\tHome", .shortcut = "Home",
               .toolbarSlot = 4, .toolbarSeparatorBefore = true, .prompt = "Show previous frame.",
               .viewerCommand = OnPrevFrame},
    CommandRow{.id = kIdDDrawInfo, .popup = Help, .menuText = "DDraw Info", .shortcut = "Ctrl+I",
               .toolbarSlot = 9, .prompt = "Show DDraw information.",
               .viewerCommand = OnDDrawInfo},
    CommandRow{.id = kIdFileInfo, .popup = Help, .menuText = "Show file info...", .toolbarSlot = 7,
               .toolbarSeparatorBefore = true, .prompt = "Show file information.",
               .viewerCommand = OnFileInfo},
    CommandRow{.id = kIdFrameInfo, .popup = Help, .menuText = "Curent frame Info.",
               .toolbarSlot = 8, .prompt = "Show information about curent frame.",
               .viewerCommand = OnFrameInfo},
    CommandRow{.id = kIdAppAbout, .popup = Help, .menuText = "&About Noxa...", .toolbarSlot = 10,
               .prompt = "Display program information, version number and copyright",
               .tooltip = "About", .frameCommand = &M::aboutRequested},
    // Keys and buttons that nothing handles: always disabled, kept for their
    // prompts and places.
    CommandRow{.id = kIdEditCopy, .shortcut = "Ctrl+Ins",
               .prompt = "Copy the selection and put it on the Clipboard"},
    CommandRow{.id = kIdNextPane, .shortcut = "F6", .prompt = "Switch to the next window pane"},
    CommandRow{.id = kIdPrevPane, .shortcut = "Shift+F6",
               .prompt = "Switch back to the previous window pane"},
    CommandRow{.id = kIdBlankButton1, .toolbarSlot = 11, .toolbarSeparatorBefore = true},
    CommandRow{.id = kIdBlankButton2, .toolbarSlot = 12},
};

}  // namespace

// The span views the static array, so its rows stay valid for the whole program and keep their
// written order. Fields a row leaves out are value-initialized: toolbarSlot 0, MenuPopup::None
// (the first enumerator) and null pointers mark a row with no button, popup or text, as with
// kIdEditCopy. Table order is menu order only. A toolbar builder has to sort by toolbarSlot,
// because Previous (slot 4) stands after Next (slot 5) here.
std::span<const CommandRow> CommandTable() { return kTable; }

// Linear scan over the nineteen rows, where the first match wins. Ids with no row, such as
// kIdFileNew or the recent-file ids after kIdRecentFileFirst, fall through to null.
const CommandRow* FindCommand(int id) {
  for (const CommandRow& row : kTable) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

// The "&" in each title marks the letter Qt underlines as the menu's keyboard mnemonic.
const char* PopupTitle(MenuPopup popup) {
  switch (popup) {
    case MenuPopup::File: return "&File";
    case MenuPopup::View: return "&View";
    case MenuPopup::Help: return "&Help";
    // Rows outside every menu carry None and get no title.
    case MenuPopup::None: break;
  }
  // Also reached by any value outside the enum, since the switch has no default.
  return "";
}

}  // namespace noxa::shell
