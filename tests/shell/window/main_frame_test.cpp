// The main window as the command table builds it: menus, accelerators,
// toolbar, caption, status bar prompts, bar toggles and lock indicators.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

#include "app/window/command_table.h"
#include "app/window/main_frame.h"
#include "app/window/nox_view.h"
#include "app/window/status_panes.h"
#include "support/fakes.h"
#include "tga_saves/tga_export.h"
#include "viewer/folder_files.h"
#include "viewer/reload.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_state.h"

namespace {

using namespace noxa::shell;
using noxa::ZoomMode;

// One expected menu item, compared in order against the visible actions of a popup. A non-empty
// submenu requires the item to open a popup with exactly these entries.
struct MenuEntry {
  const char* text;  // null for a separator
  int id;            // 0 for a submenu
  std::vector<MenuEntry> submenu{};
};

// A top-level popup; the title keeps its '&' mnemonic because it is compared with the menu bar
// action's raw text.
struct ExpectedMenu {
  const char* title;
  std::vector<MenuEntry> entries;
};

// clang-format off
const std::vector<ExpectedMenu> kExpectedMenus = {
    {"&File",
     {{"&Open...\tCtrl+O", 32776}, {"&Save\tCtrl+S", 32772}, {"Save &As...", 32773},
      {"&Export...\tCtrl+E", 32841}, {nullptr, 0}, {"Save &Frame Set\tCtrl+Shift+S", 32862},
      {"Save Frame Se&t As...", 32863}, {nullptr, 0}, {"Recent File", 57616}, {nullptr, 0}, {"E&xit", 57665}}},
    {"&Edit",
     {{"&Copy\tCtrl+C", 32840}, {nullptr, 0}, {"&Undo\tCtrl+Z", 32850}, {"&Redo\tCtrl+Y", 32851}, {nullptr, 0},
      {"&Paste over Frame\tCtrl+V", 32853}, {"R&eplace Frame...", 32854}, {"&Insert Frames...", 32855},
      {"&Delete Frames\tDel", 32856}, {"Dup&licate Frame", 32857}, {"&Move Frames...", 32858},
      {"Re&verse Frames...", 32859}, {"Frames from &Sheet...", 32860}, {"P&alette...", 32861}}},
    {"&View",
     {{"&Toolbar", 59392}, {"&Status Bar", 59393}, {"Go to frame...", 32783},
      {"&Next \tSpace", 32774}, {"&Previous\tHome", 32775},
      // Playing, zooming, the folder's files and the view's look, after the
      // frame commands; playing, zooming and the backgrounds in submenus.
      {nullptr, 0},
      {"P&laying", 0, {{"Play / P&ause\tP", 32800}, {"Play &faster\t]", 32801}, {"Play s&lower\t[", 32802}}},
      {nullptr, 0},
      {"&Zoom", 0, {{"Zoom a&utomatic\t0", 32803}, {"Zoom &1 x\t1", 32804}, {"Zoom &2 x\t2", 32805},
                    {"Zoom &3 x\t3", 32806}, {"Zoom &4 x\t4", 32807}, {"Zoom &6 x\t6", 32808},
                    {"Zoom &8 x\t8", 32809}, {"Zoom to f&it\tF", 32810}}},
      {nullptr, 0}, {"Next fil&e\tPage Down", 32811},
      {"Pre&vious file\tPage Up", 32812}, {"&Reload\tF5", 32817}, {nullptr, 0},
      {"&Background", 0, {{"&Black background", 32820}, {"C&heckerboard background", 32821},
                          {"Background c&olour...", 32822}}},
      {"&Key colour as transparent\tT", 32823}, {"Choose the ke&y colour...", 32824},
      {"Status te&xt over the frame", 32825},
      {nullptr, 0}, {"Frame &overview\tF9", 32830}, {"Frame &information\tF8", 32835}, {nullptr, 0},
      {"Try Palette...", 32864}}},
    {"&Help",
     {{"DDraw Info", 32777}, {"Show file info...", 32779}, {"Curent frame Info.", 32784},
      {"&About Noxa...", 57664}}},
};
// clang-format on

struct ExpectedCommand {
  // An id that FindCommand must find in the table and for which the window must hold an action.
  int id = 0;
  // The empty default means rows given only an id, such as 32781 and 32782, must carry an empty
  // status tip.
  const char* prompt = "";
  // When null, the action's tooltip is not checked at all.
  const char* tooltip = nullptr;  // null: none
  // The three handler fields default to null. A command counts as handled, and so may be enabled,
  // when any one of them is set.
  ViewerCommand viewerCommand = nullptr;
  FrameCommand frameCommand = nullptr;
  ArgumentCommand argumentCommand = nullptr;
  // Compared field by field: zoom mode, zoom factor and backdrop. A default-constructed argument
  // is what handler-less and non-argument rows must hold.
  CommandArgument argument{};
};

// clang-format off
const std::vector<ExpectedCommand> kExpectedCommands = {
    {.id = 32776, .prompt = "Open files.", .frameCommand = &FileMenu::OnFileOpen},
    {.id = 32772, .prompt = "Save one TGA file.", .viewerCommand = noxa::OnSaveOneTga},
    {.id = 32773, .prompt = "Save all file as TGA.", .viewerCommand = noxa::OnSaveAllTga},
    {.id = 57616, .prompt = "Open this document"},
    {.id = 57665, .prompt = "Quit the application; prompts to save documents", .tooltip = "Exit",
     .frameCommand = &FileMenu::OnAppExit},
    {.id = 59392, .prompt = "Show or hide the toolbar", .tooltip = "Toggle ToolBar",
     .frameCommand = &ViewMenu::OnViewToolbar},
    {.id = 59393, .prompt = "Show or hide the status bar", .tooltip = "Toggle StatusBar",
     .frameCommand = &ViewMenu::OnViewStatusBar},
    {.id = 32783, .prompt = "Go to some frame.", .viewerCommand = noxa::OnGotoFrame},
    {.id = 32774, .prompt = "Show next frame.", .viewerCommand = noxa::OnNextFrame},
    {.id = 32775, .prompt = "Show previous frame.", .viewerCommand = noxa::OnPrevFrame},
    {.id = 32777, .prompt = "Show DDraw information.", .viewerCommand = noxa::OnDDrawInfo},
    {.id = 32779, .prompt = "Show file information.", .viewerCommand = noxa::OnFileInfo},
    {.id = 32784, .prompt = "Show information about curent frame.",
     .viewerCommand = noxa::OnFrameInfo},
    {.id = 57664, .prompt = "Display program information, version number and copyright",
     .tooltip = "About", .frameCommand = &HelpMenu::OnAppAbout},
    {.id = 57634, .prompt = "Copy the selection and put it on the Clipboard"},
    {.id = 57680, .prompt = "Switch to the next window pane"},
    {.id = 57681, .prompt = "Switch back to the previous window pane"},
    {.id = 32781},
    {.id = 32782},
    {.id = 32800, .prompt = "Play the frames, or pause them.", .frameCommand = &ViewMenu::OnPlayPause},
    {.id = 32801, .prompt = "Play more frames per second.", .frameCommand = &ViewMenu::OnPlayFaster},
    {.id = 32802, .prompt = "Play fewer frames per second.", .frameCommand = &ViewMenu::OnPlaySlower},
    {.id = 32803, .prompt = "Show small frames one half larger, others at their size.",
     .argumentCommand = &ViewMenu::OnZoom, .argument = {ZoomMode::Automatic}},
    {.id = 32804, .prompt = "Show the frame at its size.", .argumentCommand = &ViewMenu::OnZoom,
     .argument = {ZoomMode::Factor, 1}},
    {.id = 32805, .prompt = "Show the frame twice its size.", .argumentCommand = &ViewMenu::OnZoom,
     .argument = {ZoomMode::Factor, 2}},
    {.id = 32806, .prompt = "Show the frame 3 times its size.", .argumentCommand = &ViewMenu::OnZoom,
     .argument = {ZoomMode::Factor, 3}},
    {.id = 32807, .prompt = "Show the frame 4 times its size.", .argumentCommand = &ViewMenu::OnZoom,
     .argument = {ZoomMode::Factor, 4}},
    {.id = 32808, .prompt = "Show the frame 6 times its size.", .argumentCommand = &ViewMenu::OnZoom,
     .argument = {ZoomMode::Factor, 6}},
    {.id = 32809, .prompt = "Show the frame 8 times its size.", .argumentCommand = &ViewMenu::OnZoom,
     .argument = {ZoomMode::Factor, 8}},
    {.id = 32810, .prompt = "Show the frame as large as the window holds.",
     .argumentCommand = &ViewMenu::OnZoom, .argument = {ZoomMode::Fit}},
    {.id = 32811, .prompt = "Open the next picture file of the folder.", .viewerCommand = noxa::OnNextFile},
    {.id = 32812, .prompt = "Open the previous picture file of the folder.", .viewerCommand = noxa::OnPrevFile},
    {.id = 32813, .prompt = "Show next frame.", .viewerCommand = noxa::OnNextFrame},
    {.id = 32814, .prompt = "Show previous frame.", .viewerCommand = noxa::OnPrevFrame},
    {.id = 32815, .prompt = "Show the last frame.", .viewerCommand = noxa::OnLastFrame},
    {.id = 32817, .prompt = "Read the file on show again.", .viewerCommand = noxa::OnReloadFile},
    {.id = 32816, .prompt = "Quit the application; prompts to save documents",
     .frameCommand = &FileMenu::OnAppExit},
    {.id = 32830, .prompt = "Show or hide every frame of the set at once.",
     .frameCommand = &ViewMenu::OnViewFrameOverview},
    {.id = 32820, .prompt = "Show the frame over black.", .argumentCommand = &ViewMenu::OnBackdrop,
     .argument = {.backdrop = noxa::ViewBackdrop::Black}},
    {.id = 32821, .prompt = "Show the frame over a checkerboard.", .argumentCommand = &ViewMenu::OnBackdrop,
     .argument = {.backdrop = noxa::ViewBackdrop::Checkerboard}},
    {.id = 32822, .prompt = "Show the frame over a colour of your choice.",
     .argumentCommand = &ViewMenu::OnBackdrop, .argument = {.backdrop = noxa::ViewBackdrop::Colour}},
    {.id = 32823, .prompt = "Let the background show where the frame holds the key colour.",
     .frameCommand = &ViewMenu::OnKeyTransparent},
    {.id = 32824, .prompt = "Choose the key colour: a 16-bit word, or a palette index for 8-bit sets.",
     .frameCommand = &ViewMenu::OnChooseKeyColour},
    {.id = 32825, .prompt = "Show or hide the frame number and size over the frame.",
     .frameCommand = &ViewMenu::OnStatusLineShown},
    {.id = 32835, .prompt = "Show or hide what the frame on show holds and what is wrong with it.",
     .frameCommand = &ViewMenu::OnViewFrameInformation},
    {.id = 32840, .prompt = "Put the frame on show on the clipboard as a picture.",
     .frameCommand = &EditMenu::OnCopyFrame},
    {.id = 32841,
     .prompt = "Export frames or the animation: PNG or TGA files, a sprite sheet, GIF or WebP, as noxatool does.",
     .frameCommand = &FileMenu::OnExport},
    {.id = 32850, .prompt = "Take back the last change to the frame set.", .frameCommand = &EditMenu::OnUndo},
    {.id = 32851, .prompt = "Make the change taken back again.", .frameCommand = &EditMenu::OnRedo},
    {.id = 32852, .prompt = "Make the change taken back again.", .frameCommand = &EditMenu::OnRedo},
    {.id = 32853, .prompt = "Replace the selected frames, or the frame on show, by the picture on the clipboard.",
     .frameCommand = &EditMenu::OnPasteFrame},
    {.id = 32854, .prompt = "Replace the frame on show by a picture file (PNG, TGA, WebP).",
     .frameCommand = &EditMenu::OnReplaceFrame},
    {.id = 32855, .prompt = "Insert picture files as frames after the frame on show.",
     .frameCommand = &EditMenu::OnInsertFrames},
    {.id = 32856, .prompt = "Delete the selected frames, or the frame on show.",
     .frameCommand = &EditMenu::OnDeleteFrames},
    {.id = 32857, .prompt = "Put a copy of each selected frame, or of the frame on show, right after it.",
     .frameCommand = &EditMenu::OnDuplicateFrame},
    {.id = 32858, .prompt = "Move frames before another frame.", .frameCommand = &EditMenu::OnMoveFrames},
    {.id = 32859, .prompt = "Put a range of frames in reverse order.", .frameCommand = &EditMenu::OnReverseFrames},
    {.id = 32860, .prompt = "Put the frames of a sprite sheet and its JSON map back onto the set's frames.",
     .frameCommand = &EditMenu::OnFramesFromSheet},
    {.id = 32861, .prompt = "Give an 8-bit set the palette of a file (.pal, .act, .gpl or an 8-bit TAF).",
     .frameCommand = &EditMenu::OnEditPalette},
    {.id = 32862, .prompt = "Write the changed frame set over its file.", .frameCommand = &FileMenu::OnSaveFrameSet},
    {.id = 32863, .prompt = "Write the frame set, changed or not, to a file of another name.",
     .frameCommand = &FileMenu::OnSaveFrameSetAs},
    {.id = 32864,
     .prompt = "Show an 8-bit set through the palette of a file, changing nothing until you apply it.",
     .frameCommand = &ViewMenu::OnTryPalette},
};
// clang-format on

// Items grayed until there is a change to take back, make again or save.
bool WaitsForAChange(int id) { return id == 32850 || id == 32851 || id == 32862; }
// Items grayed until a set they can apply to is on show: Copy, and the
// Edit commands and Try Palette that change frames or a palette.
bool WaitsForASet(int id) { return id == 32840 || (id >= 32853 && id <= 32861) || id == 32864; }

// Toolbar order; 0 stands for a separator.
// clang-format off
const std::vector<int> kExpectedToolbar = {32776, 32772, 32773, 0,     32775,
                                           32774, 32783, 0,     32779, 32784,
                                           32777, 57664, 0,     32781, 32782};

// Each key is paired with the id of the action it must trigger. Spellings such as "PgDown" or
// "Ctrl+Ins" are normalised through QKeySequence before comparing.
const std::vector<std::pair<const char*, int>> kExpectedAccelerators = {
    {"Ctrl+A", 32773}, {"Ctrl+G", 32783}, {"Ctrl+I", 32777},   {"Ctrl+O", 32776},
    {"Ctrl+S", 32772}, {"F6", 57680},     {"Shift+F6", 57681}, {"Home", 32775},
    {"Ctrl+Ins", 57634}, {"Space", 32774},
    // Added keys; none of them is one of the keys above.
    {"P", 32800}, {"]", 32801}, {"[", 32802}, {"0", 32803}, {"1", 32804}, {"2", 32805}, {"3", 32806},
    {"4", 32807}, {"6", 32808}, {"8", 32809}, {"F", 32810}, {"PgDown", 32811}, {"PgUp", 32812},
    {"Right", 32813}, {"Left", 32814}, {"End", 32815}, {"Ctrl+Q", 32816}, {"F5", 32817},
    {"T", 32823}, {"F8", 32835}, {"F9", 32830}, {"Ctrl+C", 32840}, {"Ctrl+E", 32841},
    {"Ctrl+Z", 32850}, {"Ctrl+Y", 32851}, {"Ctrl+Shift+Z", 32852}, {"Ctrl+V", 32853}, {"Del", 32856},
    {"Ctrl+Shift+S", 32862}};

// Each test gets a fresh state, fake user interface and window. The members are declared so that
// state and ui are built before the frame that takes them and destroyed after it.
class MainFrameTest : public ::testing::Test {
 protected:
  // An ASSERT in SetUp ends the test when the window cannot be created, so no test body runs on a
  // half-built frame.
  void SetUp() override { ASSERT_TRUE(frame.Create()); }

  // Gives the button the toolbar made for a command's action. It is null when the action is not on
  // the toolbar, since widgetForAction then has no widget and qobject_cast yields null.
  QToolButton* ButtonOf(int id) {
    return qobject_cast<QToolButton*>(frame.ToolBar()->widgetForAction(frame.CommandAction(id)));
  }
  // Returns the popup at that position of the menu bar, in the order of kExpectedMenus.
  QMenu* Menu(int index) { return frame.menuBar()->actions().at(index)->menu(); }
  // Returns the text now in the status bar's message pane, the one that shows prompts and the idle
  // text.
  QString Message() { return frame.Panes().MessageText(); }

  noxa::ViewerState state;
  noxa::test::FakeUserInterface ui;
  CMainFrame frame{state, ui};
};
// clang-format on

void ExpectMenuItems(const QMenu& menu, const std::vector<MenuEntry>& entries, const std::string& where) {
  // Only visible items are compared, so items the menu holds but hides do not shift positions.
  QList<QAction*> items;
  for (QAction* item : menu.actions()) {
    if (item->isVisible()) items.append(item);
  }
  // Because this is an ASSERT, a count mismatch returns from this helper, so the indexing below
  // never goes past the list.
  ASSERT_EQ(items.size(), qsizetype(entries.size())) << where;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& entry = entries[i];
    // A null text demands a separator, and nothing else about that item is checked.
    if (entry.text == nullptr) {
      EXPECT_TRUE(items[i]->isSeparator()) << where << " item " << i;
      continue;
    }
    EXPECT_EQ(items[i]->text(), QString::fromLatin1(entry.text)) << where;
    // The item's data holds its command id. Submenu titles expect 0, which is what toInt gives for
    // an empty QVariant.
    EXPECT_EQ(items[i]->data().toInt(), entry.id) << entry.text;
    // A menu shows the key text of its item's own text and no other.
    EXPECT_TRUE(items[i]->shortcut().isEmpty()) << entry.text;
    EXPECT_EQ(items[i]->menu() != nullptr, !entry.submenu.empty()) << entry.text;
    // Recurses with the item text as the location label, so a failure inside a submenu names its
    // parent item.
    if (items[i]->menu() != nullptr) ExpectMenuItems(*items[i]->menu(), entry.submenu, entry.text);
  }
}

// The popups must match kExpectedMenus one for one in count, in order and in title. Each popup's
// items are then checked recursively.
TEST_F(MainFrameTest, MenuBarHoldsThePopupsAndItemsInOrder) {
  const QList<QAction*> popups = frame.menuBar()->actions();
  ASSERT_EQ(popups.size(), qsizetype(kExpectedMenus.size()));
  for (std::size_t p = 0; p < kExpectedMenus.size(); ++p) {
    const ExpectedMenu& want = kExpectedMenus[p];
    EXPECT_EQ(popups[p]->text(), QString::fromLatin1(want.title));
    ExpectMenuItems(*popups[p]->menu(), want.entries, want.title);
  }
}

// Checks each expected command two ways: the table row through FindCommand, and the window's
// action through CommandAction.
TEST_F(MainFrameTest, EveryCommandHasItsPromptTooltipHandlerAndEnabledState) {
  for (const ExpectedCommand& want : kExpectedCommands) {
    SCOPED_TRACE(want.id);
    const CommandRow* row = FindCommand(want.id);
    ASSERT_NE(row, nullptr);
    // Handlers are compared with == inside EXPECT_TRUE rather than EXPECT_EQ, so a failure reports
    // only the traced id.
    EXPECT_TRUE(row->viewerCommand == want.viewerCommand);
    EXPECT_TRUE(row->frameCommand == want.frameCommand);
    EXPECT_TRUE(row->argumentCommand == want.argumentCommand);
    EXPECT_EQ(row->argument.zoomMode, want.argument.zoomMode);
    EXPECT_EQ(row->argument.zoomFactor, want.argument.zoomFactor);
    EXPECT_EQ(row->argument.backdrop, want.argument.backdrop);
    QAction* action = frame.CommandAction(want.id);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->statusTip(), QString::fromLatin1(want.prompt));
    if (want.tooltip != nullptr) {
      EXPECT_EQ(action->toolTip(), QString::fromLatin1(want.tooltip));
    }
    // With no file open every program command is available but those that
    // wait for a change or a set; nothing handles the rest.
    EXPECT_EQ(action->isEnabled(),
              !WaitsForAChange(want.id) && !WaitsForASet(want.id) &&
                  (want.viewerCommand != nullptr || want.frameCommand != nullptr || want.argumentCommand != nullptr));
  }
  // Every expected id was found above. So an equal size means the table holds no row missing from
  // kExpectedCommands, given the list repeats no id.
  EXPECT_EQ(CommandTable().size(), kExpectedCommands.size());
}

// Looks only at actions that belong to the window itself and have a key set; menu items carry
// none, as ExpectMenuItems checks.
TEST_F(MainFrameTest, AcceleratorsAreTheTableKeys) {
  std::map<QString, int> have;
  for (QAction* action : frame.actions()) {
    if (action->shortcut().isEmpty()) continue;
    const int id = action->data().toInt();
    // Keyed by portable text, so the comparison with the expected list does not depend on the
    // order in which actions were added.
    have[action->shortcut().toString(QKeySequence::PortableText)] = id;
    // Every key action is expected enabled except Copy, the two pane keys, and the commands that
    // wait for a set.
    EXPECT_EQ(action->isEnabled(), id != kIdEditCopy && id != kIdNextPane && id != kIdPrevPane && !WaitsForASet(id))
        << id;
  }
  std::map<QString, int> want;
  for (const auto& [key, id] : kExpectedAccelerators) {
    // Each expected spelling is parsed by QKeySequence and printed back as portable text, so both
    // maps use the same spelling for a key.
    want[QKeySequence(QString::fromLatin1(key)).toString(QKeySequence::PortableText)] = id;
  }
  // Equal maps mean the same set of keys, each bound to the same id, with no extra keys on either
  // side.
  EXPECT_EQ(have, want);
}

// The window must be active for key clicks to reach its shortcuts. Ctrl+G and Space each fire
// their action once. F6 fires nothing, since its pane action is disabled by the rule in
// AcceleratorsAreTheTableKeys.
TEST_F(MainFrameTest, KeysReachTheirCommandsAndUnhandledKeysDoNothing) {
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  // The spies watch the key's own actions from AcceleratorAction, not the menu actions from
  // CommandAction, because the keys live on the former.
  QSignalSpy gotoFrame(frame.AcceleratorAction(kIdGotoFrame), &QAction::triggered);
  QSignalSpy next(frame.AcceleratorAction(kIdNextFrame), &QAction::triggered);
  QSignalSpy pane(frame.AcceleratorAction(kIdNextPane), &QAction::triggered);
  QTest::keyClick(&frame, Qt::Key_G, Qt::ControlModifier);
  QTest::keyClick(&frame, Qt::Key_Space);
  QTest::keyClick(&frame, Qt::Key_F6);
  EXPECT_EQ(gotoFrame.count(), 1);
  EXPECT_EQ(next.count(), 1);
  EXPECT_EQ(pane.count(), 0);
}

// Checks that the toolbar has buttons in kExpectedToolbar order, with a separator wherever the
// list holds 0.
TEST_F(MainFrameTest, ToolbarHoldsTheButtonsInOrderWithTheirImages) {
  QToolBar* bar = frame.ToolBar();
  const QList<QAction*> actions = bar->actions();
  ASSERT_EQ(actions.size(), qsizetype(kExpectedToolbar.size()));
  for (std::size_t i = 0; i < kExpectedToolbar.size(); ++i) {
    const int id = kExpectedToolbar[i];
    EXPECT_EQ(actions[i]->isSeparator(), id == 0) << "position " << i;
    if (id == 0) continue;
    EXPECT_EQ(actions[i]->data().toInt(), id);
    // Asks for the pixmap at the toolbar's 16 by 15 icon size. A null pixmap would mean the button
    // has no image.
    EXPECT_FALSE(actions[i]->icon().pixmap(QSize(16, 15)).isNull());
    const bool blank = id == kIdBlankButton1 || id == kIdBlankButton2;
    // Only the two blank buttons are expected disabled. The others are enabled with no file open.
    EXPECT_EQ(ButtonOf(id)->isEnabled(), !blank) << id;
  }
  EXPECT_EQ(bar->iconSize(), QSize(16, 15));
  // The toolbar can be moved, floated and docked on any side, but it starts at the top.
  EXPECT_TRUE(bar->isMovable());
  EXPECT_TRUE(bar->isFloatable());
  EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas);
  EXPECT_EQ(frame.toolBarArea(bar), Qt::TopToolBarArea);
  // Auto-raise gives the flat buttons that show a frame only under the pointer.
  EXPECT_TRUE(ButtonOf(kIdFileOpen)->autoRaise());
}

// Sends a ToolTip help event at the centre of each button directly, instead of hovering, so the
// result does not depend on the tooltip delay.
TEST_F(MainFrameTest, OnlyTheAboutButtonShowsATooltip) {
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  for (int id : {kIdFileOpen, kIdNextFrame, kIdBlankButton1}) {
    QToolButton* button = ButtonOf(id);
    QHelpEvent help(QEvent::ToolTip, button->rect().center(), button->mapToGlobal(button->rect().center()));
    QCoreApplication::sendEvent(button, &help);
    EXPECT_FALSE(QToolTip::isVisible()) << id;
  }
  QToolButton* about = ButtonOf(kIdAppAbout);
  QHelpEvent help(QEvent::ToolTip, about->rect().center(), about->mapToGlobal(about->rect().center()));
  QCoreApplication::sendEvent(about, &help);
  // Only About shows its "About" text; the three buttons above raise no tooltip.
  EXPECT_EQ(QToolTip::text(), QStringLiteral("About"));
  // The tooltip is global to the application, so it is hidden here and a later test does not find
  // it open.
  QToolTip::hideText();
}

TEST_F(MainFrameTest, CaptionIsDocumentTitleThenWindowTitle) {
  // Before any document is set, the caption is the version text followed by " - Noxa".
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("v.1.005b - Noxa"));
  // "[*]" is the marker QWidget replaces in titles. Reading the native window's title below shows
  // the document name keeps it literally.
  frame.SetDocumentTitle(QStringLiteral("odd[*]name.tgp"));
  // The window is shown so that windowHandle() exists and carries the title the platform really
  // gets.
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  EXPECT_EQ(frame.windowHandle()->title(), QStringLiteral("odd[*]name.tgp - Noxa"));
}

TEST_F(MainFrameTest, StatusBarShowsIdleTextOrThePromptUnderThePointer) {
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  // The idle text is what the message pane shows when nothing is under the pointer.
  EXPECT_EQ(Message(), QStringLiteral("What are you wating for..."));

  QTest::mouseMove(ButtonOf(kIdSaveOneTga));
  EXPECT_EQ(Message(), QStringLiteral("Save one TGA file."));
  QTest::mouseMove(ButtonOf(kIdBlankButton2));
  // The blank button's prompt is empty, so hovering it clears the pane instead of keeping the
  // previous prompt.
  EXPECT_EQ(Message(), QString());
  // Moving onto the view restores the idle text.
  QTest::mouseMove(frame.View());
  EXPECT_EQ(Message(), QStringLiteral("What are you wating for..."));

  QMenu* help = Menu(2);
  help->popup(QPoint(0, 0));
  // Highlighting an item in an open popup puts that item's prompt in the pane.
  help->setActiveAction(frame.CommandAction(kIdAppAbout));
  EXPECT_EQ(Message(), QStringLiteral("Display program information, version number and copyright"));
  help->hide();
  // Closing the popup brings back the idle text.
  EXPECT_EQ(Message(), QStringLiteral("What are you wating for..."));
}

// A popup title or a separator under the pointer while a menu is open leaves
// the message pane empty, the grayed "Recent File" shows its prompt; with
// every menu closed the pane shows the idle text.
TEST_F(MainFrameTest, MessagePaneOnAPopupTitleASeparatorAndTheGrayedPlaceholder) {
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  QMenu* file = Menu(0);
  file->popup(QPoint(0, 0));
  // The popup must be on screen before its items can take the pointer.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
  file->setActiveAction(frame.CommandAction(kIdFileOpen));
  ASSERT_EQ(Message(), QStringLiteral("Open files."));
  // An empty QStatusTipEvent is sent straight to the frame. While a menu is open it clears the
  // pane instead of bringing back the idle text.
  QStatusTipEvent title{QString()};  // what the menu bar sends for a popup title
  QApplication::sendEvent(&frame, &title);
  EXPECT_EQ(Message(), QString());

  // Open's prompt is shown again first, so an empty pane after hovering the separator shows the
  // separator cleared it.
  file->setActiveAction(frame.CommandAction(kIdFileOpen));
  // Index 4 is the separator after Open, Save, Save As and Export.
  QAction* separator = file->actions().at(4);
  ASSERT_TRUE(separator->isSeparator());
  QTest::mouseMove(file, file->actionGeometry(separator).center());
  EXPECT_EQ(Message(), QString());

  // The grayed placeholder takes the pointer and shows its prompt, and still
  // does nothing when clicked.
  QAction* placeholder = frame.CommandAction(kIdRecentFileFirst);
  ASSERT_FALSE(placeholder->isEnabled());
  QTest::mouseMove(file, file->actionGeometry(placeholder).center());
  // Although disabled, the placeholder becomes the popup's active item under the pointer. That is
  // how its prompt reaches the pane.
  EXPECT_EQ(file->activeAction(), placeholder);
  EXPECT_EQ(Message(), QStringLiteral("Open this document"));

  file->hide();
  QApplication::sendEvent(&frame, &title);
  // The same empty status tip sent with every menu closed now yields the idle text, not an empty
  // pane.
  EXPECT_EQ(Message(), QStringLiteral("What are you wating for..."));
}

TEST_F(MainFrameTest, ViewMenuTogglesBarsAndItsCheckMarksFollow) {
  QAction* toolbar = frame.CommandAction(kIdViewToolbar);
  QAction* statusBar = frame.CommandAction(kIdViewStatusBar);
  Menu(1)->popup(QPoint(0, 0));  // the check marks are brought up to date as the menu opens
  EXPECT_TRUE(toolbar->isChecked());
  EXPECT_TRUE(statusBar->isChecked());

  // A trigger hides the bar, and the action's check mark follows at once, without reopening the
  // menu.
  toolbar->trigger();
  EXPECT_TRUE(frame.ToolBar()->isHidden());
  EXPECT_FALSE(toolbar->isChecked());
  statusBar->trigger();
  EXPECT_TRUE(frame.statusBar()->isHidden());
  EXPECT_FALSE(statusBar->isChecked());

  // A second trigger of each toggle shows its bar again and checks it again.
  toolbar->trigger();
  statusBar->trigger();
  EXPECT_FALSE(frame.ToolBar()->isHidden());
  EXPECT_FALSE(frame.statusBar()->isHidden());
  EXPECT_TRUE(toolbar->isChecked());
  EXPECT_TRUE(statusBar->isChecked());
  // Closes the popup opened above so no popup stays open after the test.
  Menu(1)->hide();
}

TEST_F(MainFrameTest, LockPanesLightOnlyForLocksKnownToBeOn) {
  // The expectations show the order of the three states: caps, num and scroll. nullopt, an unknown
  // state, leaves its pane empty just as false does.
  frame.SetLockStateSource([] { return LockStates{true, false, std::nullopt}; });
  // The panes change only at this explicit update, which polls the source set just before it.
  frame.UpdateLockIndicators();
  EXPECT_EQ(frame.Panes().CapsText(), QStringLiteral("CAP"));
  EXPECT_EQ(frame.Panes().NumText(), QString());
  EXPECT_EQ(frame.Panes().ScrollText(), QString());
  frame.SetLockStateSource([] { return LockStates{false, true, true}; });
  frame.UpdateLockIndicators();
  EXPECT_EQ(frame.Panes().CapsText(), QString());
  EXPECT_EQ(frame.Panes().NumText(), QStringLiteral("NUM"));
  EXPECT_EQ(frame.Panes().ScrollText(), QStringLiteral("SCRL"));
}

// The panes show the keys from the window's first paint on, not from the
// first poll.
TEST_F(MainFrameTest, LockPanesShowTheKeysAtTheFirstPaint) {
  // No UpdateLockIndicators call follows. The panes must therefore be filled before the status bar
  // first paints.
  frame.SetLockStateSource([] { return LockStates{true, true, true}; });
  std::optional<QStringList> atFirstPaint;
  // Catches the status bar's first Paint event and records the three pane texts at that moment.
  struct FirstPaint : QObject {
    std::function<void()> seen;
    bool eventFilter(QObject*, QEvent* event) override {
      // std::exchange empties seen before the old function runs, so only the first paint records
      // anything.
      if (event->type() == QEvent::Paint && seen) std::exchange(seen, nullptr)();
      // Returning false lets the paint go ahead as usual.
      return false;
    }
  } filter;
  filter.seen = [&] {
    atFirstPaint = QStringList{frame.Panes().CapsText(), frame.Panes().NumText(), frame.Panes().ScrollText()};
  };
  frame.statusBar()->installEventFilter(&filter);
  frame.show();
  // Waits up to 20 seconds for the first paint to be recorded.
  ASSERT_TRUE(QTest::qWaitFor([&] { return atFirstPaint.has_value(); }, 20000));
  EXPECT_EQ(*atFirstPaint, (QStringList{QStringLiteral("CAP"), QStringLiteral("NUM"), QStringLiteral("SCRL")}));
  // The filter is removed before the window is hidden and before the stack object goes out of
  // scope.
  frame.statusBar()->removeEventFilter(&filter);
  frame.hide();
}

TEST_F(MainFrameTest, RecentEntriesReplaceThePlaceholderAndReportTheirIndex) {
  QSignalSpy chosen(&frame, &CMainFrame::recentFileChosen);
  // Each display text becomes one entry, in the order given, in place of the grayed placeholder.
  frame.SetRecentFiles({QStringLiteral("&1 b.tgp"), QStringLiteral("&2 /.../a.tgp")});
  QStringList texts;
  for (QAction* item : Menu(0)->actions()) {
    if (item->isVisible() && !item->isSeparator()) texts.append(item->text());
  }
  EXPECT_EQ(texts, (QStringList{"&Open...\tCtrl+O", "&Save\tCtrl+S", "Save &As...", "&Export...\tCtrl+E",
                                "Save &Frame Set\tCtrl+Shift+S", "Save Frame Se&t As...", "&1 b.tgp", "&2 /.../a.tgp",
                                "E&xit"}));
  Menu(0)->actions().at(9)->trigger();  // "&2 ..." after six items and two separators
  ASSERT_EQ(chosen.count(), 1);
  // The signal carries the zero-based position in the list given, so the second entry reports 1.
  EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);

  // With an empty list, the placeholder comes back visible and grayed.
  frame.SetRecentFiles({});
  EXPECT_TRUE(frame.CommandAction(kIdRecentFileFirst)->isVisible());
  EXPECT_FALSE(frame.CommandAction(kIdRecentFileFirst)->isEnabled());
}

TEST_F(MainFrameTest, AboutGoesToTheApplicationAndExitClosesTheWindow) {
  // About is handed to the application through a signal instead of being handled by the window.
  QSignalSpy about(&frame, &CMainFrame::aboutRequested);
  frame.CommandAction(kIdAppAbout)->trigger();
  EXPECT_EQ(about.count(), 1);
  frame.show();
  // Exit hides the window that was shown just before.
  frame.CommandAction(kIdAppExit)->trigger();
  EXPECT_FALSE(frame.isVisible());
}

TEST_F(MainFrameTest, ProgramCommandsReachTheViewerWithTheFramesUserInterface) {
  using Kind = noxa::test::UiEvent::Kind;
  // A toolbar button paired with the single user-interface event its click must produce. The
  // caption is checked only for messages.
  struct Route {
    int id;
    Kind kind;
    const char* caption;  // for messages
  };
  const Route routes[] = {
      {kIdFileOpen, Kind::OpenDialog, ""},
      {kIdGotoFrame, Kind::GotoDialog, ""},
      {kIdFileInfo, Kind::Message, "File info!"},
      {kIdFrameInfo, Kind::Message, "Show frame information!"},
      {kIdDDrawInfo, Kind::Message, "Noxa DDraw Info!"},
  };
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  for (const Route& route : routes) {
    // Clearing before each click makes the single recorded event belong to this button alone.
    ui.Clear();
    QTest::mouseClick(ButtonOf(route.id), Qt::LeftButton);
    ASSERT_EQ(ui.events.size(), 1u) << route.id;
    EXPECT_EQ(ui.events[0].kind, route.kind) << route.id;
    if (route.kind == Kind::Message) {
      EXPECT_EQ(ui.events[0].caption, route.caption) << route.id;
    }
  }
  ui.Clear();
  // The menu action for Go to frame produces the same dialog event as its toolbar button.
  frame.CommandAction(kIdGotoFrame)->trigger();  // the menu item reaches the same handler
  ASSERT_EQ(ui.events.size(), 1u);
  // With nothing open, the recorded goto event carries -1 as its last frame.
  EXPECT_EQ(ui.events[0].lastFrame, -1);
}

TEST(MainFrameCreation, RefusedViewFailsTheCreation) {
  noxa::ViewerState state;
  noxa::test::FakeUserInterface ui;
  CMainFrame frame(state, ui);
  noxa::WindowHandle handed = nullptr;
  // The view callback receives the view, the window handle and the user interface. Returning false
  // makes Create fail.
  EXPECT_FALSE(frame.Create([&](CNOXView&, noxa::WindowHandle window, noxa::UserInterface&) {
    handed = window;
    return false;
  }));
  // The handle the callback receives is the frame's own widget pointer.
  EXPECT_EQ(handed, static_cast<noxa::WindowHandle>(static_cast<QWidget*>(&frame)));
  // After the refusal, the frame holds neither a view nor a toolbar.
  EXPECT_EQ(frame.View(), nullptr);
  EXPECT_EQ(frame.ToolBar(), nullptr);
}

}  // namespace

namespace {

// Qt's main window would offer a menu of its bars with an item that hides the
// toolbar; the program has none.
TEST_F(MainFrameTest, RightClickOnTheToolbarOrMenuBarOpensNoMenu) {
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  for (QWidget* bar : {static_cast<QWidget*>(frame.ToolBar()), static_cast<QWidget*>(frame.menuBar())}) {
    // Points near the right end of each bar, halfway down.
    const QPoint inside(bar->width() - 2, bar->height() / 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, bar->mapToGlobal(inside));
    QApplication::sendEvent(bar, &click);
    // No popup may be open after the right-click. The class name tells which of the two bars
    // failed.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << bar->metaObject()->className();
    // The toolbar stays visible after either right-click.
    EXPECT_TRUE(frame.ToolBar()->isVisible());
  }
}

}  // namespace
