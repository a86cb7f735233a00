#pragma once
// The one table of user commands. Menus, accelerators, toolbar buttons and
// status-bar prompts are all built by looping over it. A command's id is
// fixed: the frame commands keep the numbers below, and a command added
// later takes a number of its own.

#include <span>

#include "app/window/window_commands.h"
#include "ports/user_interface.h"

namespace noxa {
struct ViewerState;
}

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
  // Playing, zooming, the folder's files and more keys, numbered apart.
  kIdPlayPause = 32800,
  kIdPlayFaster = 32801,
  kIdPlaySlower = 32802,
  kIdZoomAutomatic = 32803,
  kIdZoom1 = 32804,
  kIdZoom2 = 32805,
  kIdZoom3 = 32806,
  kIdZoom4 = 32807,
  kIdZoom6 = 32808,
  kIdZoom8 = 32809,
  kIdZoomFit = 32810,
  kIdNextFile = 32811,
  kIdPrevFile = 32812,
  kIdNextFrameArrow = 32813,
  kIdPrevFrameArrow = 32814,
  kIdLastFrame = 32815,
  kIdQuit = 32816,
  kIdReload = 32817,
  // The view's look: what lies behind the frame, the key colour, the status line.
  kIdBackdropBlack = 32820,
  kIdBackdropCheckerboard = 32821,
  kIdBackdropColour = 32822,
  kIdKeyTransparent = 32823,
  kIdChooseKeyColour = 32824,
  kIdStatusLineShown = 32825,
  kIdViewFrameOverview = 32830,
  kIdViewFrameInformation = 32835,
  kIdCopyFrame = 32840,
  kIdExport = 32841,
  // Changing the frame set, and saving it.
  kIdUndo = 32850,
  kIdRedo = 32851,
  kIdRedoShifted = 32852,
  kIdPasteFrame = 32853,
  kIdReplaceFrame = 32854,
  kIdInsertFrames = 32855,
  kIdDeleteFrames = 32856,
  kIdDuplicateFrame = 32857,
  kIdMoveFrames = 32858,
  kIdReverseFrames = 32859,
  kIdFramesFromSheet = 32860,
  kIdEditPalette = 32861,
  kIdSaveFrameSet = 32862,
  kIdSaveFrameSetAs = 32863,
  kIdTryPalette = 32864,
};

enum class MenuPopup { None, File, Edit, View, Help };

// What the set on show must be for a command to apply: otherwise its menu
// item, button and key are disabled. The viewer's own commands (Open, Next,
// Go to frame, the information boxes) need nothing, each checking the viewer
// state itself; the Edit commands need a set they can change.
enum class SetNeed {
  Nothing,
  FrameOnShow,    // a file on show (Copy, and every change of its frames)
  FrameList,      // a TGP or TAF, not a TBF's one picture (Insert, Duplicate)
  SeveralFrames,  // a TGP or TAF of two frames or more (Delete, Move, Reverse)
  Paletted,       // an 8-bit set (Palette, Try Palette)
};
bool SetNeedMet(SetNeed need, const ViewerState& state);

// A viewer procedure does the work of most commands on the state and the user
// interface the window holds; the few that act on the window itself are
// members of their menu's interface (window_commands.h).
using ViewerCommand = void (*)(ViewerState& state, UserInterface& ui);
using FrameCommand = MenuHandler<MenuCommand>;
using FrameCheck = MenuHandler<MenuCheck>;
using ArgumentCommand = MenuHandler<MenuArgumentCommand>;
using ArgumentCheck = MenuHandler<MenuArgumentCheck>;

// Rows are written with designated initializers; a field left out keeps the
// default below.
struct CommandRow {
  int id = 0;
  MenuPopup popup = MenuPopup::None;
  const char* menuText = nullptr;  // exactly as shown, the key text after a tab
  bool menuSeparatorBefore = false;
  int menuAfter = 0;               // non-zero: the item stands right after this id's item
                                   // (for rows added at the table's end)
  const char* shortcut = nullptr;  // QKeySequence portable text
  int toolbarSlot = 0;             // 1-based from the left, separators not counted
  bool toolbarSeparatorBefore = false;
  const char* prompt = "";        // status-bar prompt
  const char* tooltip = nullptr;  // null: the button shows no tooltip
  ViewerCommand viewerCommand = nullptr;
  FrameCommand frameCommand = nullptr;
  FrameCheck checked = nullptr;               // null: the item carries no check mark
  ArgumentCommand argumentCommand = nullptr;  // called with `argument`
  ArgumentCheck argumentChecked = nullptr;    // the check mark, asked with `argument`
  CommandArgument argument{};
  SetNeed needs = SetNeed::Nothing;

  // Without a handler a command is always disabled.
  bool HasHandler() const { return viewerCommand != nullptr || frameCommand != nullptr || argumentCommand != nullptr; }
  bool Checkable() const { return checked != nullptr || argumentChecked != nullptr; }
};

std::span<const CommandRow> CommandTable();

// The row of `id`, or null.
const CommandRow* FindCommand(int id);

// The popup titles of the menu bar, in order.
const char* PopupTitle(MenuPopup popup);

}  // namespace noxa::shell
