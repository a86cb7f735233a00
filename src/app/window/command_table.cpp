/*
 * Holds the program's command table. Each row gives a command id, its popup, menu text, shortcut,
 * toolbar slot and status prompt. It also names the handler: a FileMenu, ViewMenu, EditMenu or
 * HelpMenu member, a viewer function, or a member called with the row's argument. Checked
 * predicates and set needs are optional. Export and both Save Frame Set rows stand near the end
 * but carry menuAfter = kIdSaveAllTga. Callers reach the rows through CommandTable or FindCommand,
 * get popup titles from PopupTitle and test a row's needs with SetNeedMet.
 */
#include "app/window/command_table.h"

#include <array>

#include "app/window/shell_strings.h"
#include "tga_saves/tga_export.h"
#include "viewer/folder_files.h"
#include "viewer/reload.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_state.h"

namespace noxa::shell {
namespace {

using enum MenuPopup;

// Within a popup the rows stand in menu order; toolbar buttons follow their slot.
// clang-format off
const std::array kTable = {
    CommandRow{.id = kIdFileOpen, .popup = File, .menuText = "&Open...\tCtrl+O",
               .shortcut = "Ctrl+O", .toolbarSlot = 1, .prompt = "Open files.",
               .frameCommand = &FileMenu::OnFileOpen},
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
               .frameCommand = &FileMenu::OnAppExit},
    CommandRow{.id = kIdViewToolbar, .popup = View, .menuText = "&Toolbar",
               .prompt = "Show or hide the toolbar", .tooltip = "Toggle ToolBar",
               .frameCommand = &ViewMenu::OnViewToolbar, .checked = &ViewMenu::IsToolbarShown},
    CommandRow{.id = kIdViewStatusBar, .popup = View, .menuText = "&Status Bar",
               .prompt = "Show or hide the status bar", .tooltip = "Toggle StatusBar",
               .frameCommand = &ViewMenu::OnViewStatusBar, .checked = &ViewMenu::IsStatusBarShown},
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
               .tooltip = "About", .frameCommand = &HelpMenu::OnAppAbout},
    // Keys and buttons that nothing handles: always disabled, kept for their
    // prompts and places.
    CommandRow{.id = kIdEditCopy, .shortcut = "Ctrl+Ins",
               .prompt = "Copy the selection and put it on the Clipboard"},
    CommandRow{.id = kIdNextPane, .shortcut = "F6", .prompt = "Switch to the next window pane"},
    CommandRow{.id = kIdPrevPane, .shortcut = "Shift+F6",
               .prompt = "Switch back to the previous window pane"},
    CommandRow{.id = kIdBlankButton1, .toolbarSlot = 11, .toolbarSeparatorBefore = true},
    CommandRow{.id = kIdBlankButton2, .toolbarSlot = 12},
    // Playing, zooming, the files of the folder, and the arrow keys beside
    // Space and Home. None clashes with a key above.
    CommandRow{.id = kIdPlayPause, .popup = View, .menuText = "Play / P&ause\tP", .menuSeparatorBefore = true,
               .shortcut = "P", .prompt = "Play the frames, or pause them.", .frameCommand = &ViewMenu::OnPlayPause,
               .checked = &ViewMenu::IsPlaying},
    CommandRow{.id = kIdPlayFaster, .popup = View, .menuText = "Play &faster\t]", .shortcut = "]",
               .prompt = "Play more frames per second.", .frameCommand = &ViewMenu::OnPlayFaster},
    CommandRow{.id = kIdPlaySlower, .popup = View, .menuText = "Play s&lower\t[", .shortcut = "[",
               .prompt = "Play fewer frames per second.", .frameCommand = &ViewMenu::OnPlaySlower},
    CommandRow{.id = kIdZoomAutomatic, .popup = View, .menuText = "Zoom a&utomatic\t0", .menuSeparatorBefore = true,
               .shortcut = "0", .prompt = "Show small frames one half larger, others at their size.",
               .argumentCommand = &ViewMenu::OnZoom, .argumentChecked = &ViewMenu::IsZoom,
               .argument = {ZoomMode::Automatic}},
    CommandRow{.id = kIdZoom1, .popup = View, .menuText = "Zoom &1 x\t1", .shortcut = "1",
               .prompt = "Show the frame at its size.",
               .argumentCommand = &ViewMenu::OnZoom, .argumentChecked = &ViewMenu::IsZoom,
               .argument = {ZoomMode::Factor, 1}},
    CommandRow{.id = kIdZoom2, .popup = View, .menuText = "Zoom &2 x\t2", .shortcut = "2",
               .prompt = "Show the frame twice its size.",
               .argumentCommand = &ViewMenu::OnZoom, .argumentChecked = &ViewMenu::IsZoom,
               .argument = {ZoomMode::Factor, 2}},
    CommandRow{.id = kIdZoom3, .popup = View, .menuText = "Zoom &3 x\t3", .shortcut = "3",
               .prompt = "Show the frame 3 times its size.",
               .argumentCommand = &ViewMenu::OnZoom, .argumentChecked = &ViewMenu::IsZoom,
               .argument = {ZoomMode::Factor, 3}},
    CommandRow{.id = kIdZoom4, .popup = View, .menuText = "Zoom &4 x\t4", .shortcut = "4",
               .prompt = "Show the frame 4 times its size.",
               .argumentCommand = &ViewMenu::OnZoom, .argumentChecked = &ViewMenu::IsZoom,
               .argument = {ZoomMode::Factor, 4}},
    CommandRow{.id = kIdZoom6, .popup = View, .menuText = "Zoom &6 x\t6", .shortcut = "6",
               .prompt = "Show the frame 6 times its size.",
               .argumentCommand = &ViewMenu::OnZoom, .argumentChecked = &ViewMenu::IsZoom,
               .argument = {ZoomMode::Factor, 6}},
    CommandRow{.id = kIdZoom8, .popup = View, .menuText = "Zoom &8 x\t8", .shortcut = "8",
               .prompt = "Show the frame 8 times its size.",
               .argumentCommand = &ViewMenu::OnZoom, .argumentChecked = &ViewMenu::IsZoom,
               .argument = {ZoomMode::Factor, 8}},
    CommandRow{.id = kIdZoomFit, .popup = View, .menuText = "Zoom to f&it\tF", .shortcut = "F",
               .prompt = "Show the frame as large as the window holds.",
               .argumentCommand = &ViewMenu::OnZoom, .argumentChecked = &ViewMenu::IsZoom,
               .argument = {ZoomMode::Fit}},
    CommandRow{.id = kIdNextFile, .popup = View, .menuText = "Next fil&e\tPage Down", .menuSeparatorBefore = true,
               .shortcut = "PgDown", .prompt = "Open the next picture file of the folder.",
               .viewerCommand = OnNextFile},
    CommandRow{.id = kIdPrevFile, .popup = View, .menuText = "Pre&vious file\tPage Up", .shortcut = "PgUp",
               .prompt = "Open the previous picture file of the folder.", .viewerCommand = OnPrevFile},
    CommandRow{.id = kIdReload, .popup = View, .menuText = "&Reload\tF5", .shortcut = "F5",
               .prompt = "Read the file on show again.", .viewerCommand = OnReloadFile},
    CommandRow{.id = kIdNextFrameArrow, .shortcut = "Right", .prompt = "Show next frame.",
               .viewerCommand = OnNextFrame},
    CommandRow{.id = kIdPrevFrameArrow, .shortcut = "Left", .prompt = "Show previous frame.",
               .viewerCommand = OnPrevFrame},
    CommandRow{.id = kIdLastFrame, .shortcut = "End", .prompt = "Show the last frame.",
               .viewerCommand = OnLastFrame},
    CommandRow{.id = kIdQuit, .shortcut = "Ctrl+Q", .prompt = "Quit the application; prompts to save documents",
               .frameCommand = &FileMenu::OnAppExit},
    // The view's look, black and with the status line unless the user asks.
    CommandRow{.id = kIdBackdropBlack, .popup = View, .menuText = "&Black background", .menuSeparatorBefore = true,
               .prompt = "Show the frame over black.", .argumentCommand = &ViewMenu::OnBackdrop,
               .argumentChecked = &ViewMenu::IsBackdrop, .argument = {.backdrop = ViewBackdrop::Black}},
    CommandRow{.id = kIdBackdropCheckerboard, .popup = View, .menuText = "C&heckerboard background",
               .prompt = "Show the frame over a checkerboard.", .argumentCommand = &ViewMenu::OnBackdrop,
               .argumentChecked = &ViewMenu::IsBackdrop, .argument = {.backdrop = ViewBackdrop::Checkerboard}},
    CommandRow{.id = kIdBackdropColour, .popup = View, .menuText = "Background c&olour...",
               .prompt = "Show the frame over a colour of your choice.", .argumentCommand = &ViewMenu::OnBackdrop,
               .argumentChecked = &ViewMenu::IsBackdrop, .argument = {.backdrop = ViewBackdrop::Colour}},
    CommandRow{.id = kIdKeyTransparent, .popup = View, .menuText = "&Key colour as transparent\tT", .shortcut = "T",
               .prompt = "Let the background show where the frame holds the key colour.",
               .frameCommand = &ViewMenu::OnKeyTransparent, .checked = &ViewMenu::IsKeyTransparent},
    CommandRow{.id = kIdChooseKeyColour, .popup = View, .menuText = "Choose the ke&y colour...",
               .prompt = "Choose the key colour: a 16-bit word, or a palette index for 8-bit sets.",
               .frameCommand = &ViewMenu::OnChooseKeyColour},
    CommandRow{.id = kIdStatusLineShown, .popup = View, .menuText = "Status te&xt over the frame",
               .prompt = "Show or hide the frame number and size over the frame.",
               .frameCommand = &ViewMenu::OnStatusLineShown, .checked = &ViewMenu::IsStatusLineShown},
    CommandRow{.id = kIdViewFrameOverview, .popup = View, .menuText = "Frame &overview\tF9",
               .menuSeparatorBefore = true, .shortcut = "F9", .prompt = "Show or hide every frame of the set at once.",
               .frameCommand = &ViewMenu::OnViewFrameOverview, .checked = &ViewMenu::IsFrameOverviewShown},
    CommandRow{.id = kIdViewFrameInformation, .popup = View, .menuText = "Frame &information\tF8",
               .shortcut = "F8",
               .prompt = "Show or hide what the frame on show holds and what is wrong with it.",
               .frameCommand = &ViewMenu::OnViewFrameInformation, .checked = &ViewMenu::IsFrameInformationShown},
    // Ctrl+C alone: Edit Copy's Ctrl+Insert above stays unhandled.
    CommandRow{.id = kIdCopyFrame, .popup = Edit, .menuText = "&Copy\tCtrl+C", .shortcut = "Ctrl+C",
               .prompt = "Put the frame on show on the clipboard as a picture.",
               .frameCommand = &EditMenu::OnCopyFrame, .needs = SetNeed::FrameOnShow},
    CommandRow{.id = kIdExport, .popup = File, .menuText = "&Export...\tCtrl+E", .menuAfter = kIdSaveAllTga,
               .shortcut = "Ctrl+E",
               .prompt = "Export frames or the animation: PNG or TGA files, a sprite sheet, GIF or WebP, as noxatool "
                         "does.",
               .frameCommand = &FileMenu::OnExport},
    // Changing the frame set. Until a change is made the set is the file as
    // read; Undo and Redo show the change they would take back or make again.
    CommandRow{.id = kIdUndo, .popup = Edit, .menuText = "&Undo\tCtrl+Z", .menuSeparatorBefore = true,
               .shortcut = "Ctrl+Z", .prompt = "Take back the last change to the frame set.",
               .frameCommand = &EditMenu::OnUndo},
    CommandRow{.id = kIdRedo, .popup = Edit, .menuText = "&Redo\tCtrl+Y", .shortcut = "Ctrl+Y",
               .prompt = "Make the change taken back again.", .frameCommand = &EditMenu::OnRedo},
    CommandRow{.id = kIdRedoShifted, .shortcut = "Ctrl+Shift+Z", .prompt = "Make the change taken back again.",
               .frameCommand = &EditMenu::OnRedo},
    CommandRow{.id = kIdPasteFrame, .popup = Edit, .menuText = "&Paste over Frame\tCtrl+V", .menuSeparatorBefore = true,
               .shortcut = "Ctrl+V",
               .prompt = "Replace the selected frames, or the frame on show, by the picture on the clipboard.",
               .frameCommand = &EditMenu::OnPasteFrame, .needs = SetNeed::FrameOnShow},
    CommandRow{.id = kIdReplaceFrame, .popup = Edit, .menuText = "R&eplace Frame...",
               .prompt = "Replace the frame on show by a picture file (PNG, TGA, WebP).",
               .frameCommand = &EditMenu::OnReplaceFrame, .needs = SetNeed::FrameOnShow},
    CommandRow{.id = kIdInsertFrames, .popup = Edit, .menuText = "&Insert Frames...",
               .prompt = "Insert picture files as frames after the frame on show.",
               .frameCommand = &EditMenu::OnInsertFrames, .needs = SetNeed::FrameList},
    CommandRow{.id = kIdDeleteFrames, .popup = Edit, .menuText = "&Delete Frames\tDel", .shortcut = "Del",
               .prompt = "Delete the selected frames, or the frame on show.", .frameCommand = &EditMenu::OnDeleteFrames,
               .needs = SetNeed::SeveralFrames},
    CommandRow{.id = kIdDuplicateFrame, .popup = Edit, .menuText = "Dup&licate Frame",
               .prompt = "Put a copy of each selected frame, or of the frame on show, right after it.",
               .frameCommand = &EditMenu::OnDuplicateFrame, .needs = SetNeed::FrameList},
    CommandRow{.id = kIdMoveFrames, .popup = Edit, .menuText = "&Move Frames...",
               .prompt = "Move frames before another frame.", .frameCommand = &EditMenu::OnMoveFrames,
               .needs = SetNeed::SeveralFrames},
    CommandRow{.id = kIdReverseFrames, .popup = Edit, .menuText = "Re&verse Frames...",
               .prompt = "Put a range of frames in reverse order.", .frameCommand = &EditMenu::OnReverseFrames,
               .needs = SetNeed::SeveralFrames},
    CommandRow{.id = kIdFramesFromSheet, .popup = Edit, .menuText = "Frames from &Sheet...",
               .prompt = "Put the frames of a sprite sheet and its JSON map back onto the set's frames.",
               .frameCommand = &EditMenu::OnFramesFromSheet, .needs = SetNeed::FrameOnShow},
    CommandRow{.id = kIdEditPalette, .popup = Edit, .menuText = "P&alette...",
               .prompt = "Give an 8-bit set the palette of a file (.pal, .act, .gpl or an 8-bit TAF).",
               .frameCommand = &EditMenu::OnEditPalette, .needs = SetNeed::Paletted},
    CommandRow{.id = kIdSaveFrameSet, .popup = File, .menuText = "Save &Frame Set\tCtrl+Shift+S",
               .menuSeparatorBefore = true, .menuAfter = kIdSaveAllTga, .shortcut = "Ctrl+Shift+S",
               .prompt = "Write the changed frame set over its file.", .frameCommand = &FileMenu::OnSaveFrameSet},
    CommandRow{.id = kIdSaveFrameSetAs, .popup = File, .menuText = "Save Frame Se&t As...", .menuAfter = kIdSaveAllTga,
               .prompt = "Write the frame set, changed or not, to a file of another name.",
               .frameCommand = &FileMenu::OnSaveFrameSetAs},
    // No access key: every letter of its name is already another View item's.
    CommandRow{.id = kIdTryPalette, .popup = View, .menuText = "Try Palette...", .menuSeparatorBefore = true,
               .prompt = "Show an 8-bit set through the palette of a file, changing nothing until you apply it.",
               .frameCommand = &ViewMenu::OnTryPalette, .needs = SetNeed::Paletted},
};
// clang-format on

}  // namespace

// The span views the namespace-scope array, so its rows, and any pointers taken from them, stay
// valid for the whole run; the rows come in the order written above.
std::span<const CommandRow> CommandTable() { return kTable; }

// Each level builds on the one before. A frame on show needs an open file. A frame list also needs
// a multi-frame set, and several frames also need at least two frames in it. A palette needs an
// open file with 8-bit video. Example: fileOpen 1, multiFrame 1 and numFrames 1 meet FrameList but
// not SeveralFrames.
bool SetNeedMet(SetNeed need, const ViewerState& state) {
  // Only the value 1 counts; zero or any other value means nothing is on show.
  const bool shown = state.fileOpen == 1;
  // Both flags must be 1; multiFrame at 1 without an open file is not enough.
  const bool list = shown && state.multiFrame == 1;
  switch (need) {
    // Met in any state, even with no file open.
    case SetNeed::Nothing: return true;
    // Used by Copy, Paste over Frame, Replace Frame and Frames from Sheet.
    case SetNeed::FrameOnShow: return shown;
    // Used by Insert Frames and Duplicate Frame.
    case SetNeed::FrameList: return list;
    // Used by Delete, Move and Reverse Frames. numFrames 2 passes and 1 fails, even on a
    // multi-frame set.
    case SetNeed::SeveralFrames: return list && state.frames.numFrames >= 2;
    // Used by Palette and Try Palette. It needs no multi-frame set, only an open file whose video
    // equals kVideo8.
    case SetNeed::Paletted: return shown && state.frames.video == kVideo8;
  }
  // Reached only for a value outside the listed needs, and such a value counts as met.
  return true;
}

// A linear search in table order. The first row with `id` is returned as a pointer into the static
// table; callers get nullptr when no row has that id.
const CommandRow* FindCommand(int id) {
  for (const CommandRow& row : kTable) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

// In each title, & marks the letter Qt uses as the popup's access key.
const char* PopupTitle(MenuPopup popup) {
  switch (popup) {
    case MenuPopup::File: return "&File";
    case MenuPopup::Edit: return "&Edit";
    case MenuPopup::View: return "&View";
    case MenuPopup::Help: return "&Help";
    // None belongs to rows outside every menu; it falls through to the empty title below.
    case MenuPopup::None: break;
  }
  // Also returned for any value outside the enum.
  return "";
}

}  // namespace noxa::shell
