// The rows of the command table agree with one another: what the menus,
// toolbar and accelerators are built from cannot hold two commands in one
// place, a handler the row cannot reach, or a key Qt does not understand.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include <QKeySequence>

#include "app/window/command_table.h"
#include "app/window/toolbar_images.h"

namespace noxa::shell {
namespace {

TEST(CommandTable, IdsSlotsAndKeysAreEachUsedOnce) {
  std::set<int> ids, toolbarSlots;
  std::set<QString> keys;
  for (const CommandRow& row : CommandTable()) {
    SCOPED_TRACE(row.id);
    EXPECT_TRUE(ids.insert(row.id).second);
    if (row.toolbarSlot != 0) {
      EXPECT_TRUE(toolbarSlots.insert(row.toolbarSlot).second);
      EXPECT_GE(row.toolbarSlot, 1);
      EXPECT_LE(row.toolbarSlot, kToolbarImageCount);
    }
    if (row.shortcut != nullptr) {
      const QKeySequence key(QString::fromLatin1(row.shortcut), QKeySequence::PortableText);
      ASSERT_EQ(key.count(), 1) << row.shortcut;
      EXPECT_TRUE(keys.insert(key.toString(QKeySequence::PortableText)).second) << row.shortcut;
    }
  }
  // Every toolbar image has its button.
  EXPECT_EQ(int(toolbarSlots.size()), kToolbarImageCount);
}

TEST(CommandTable, RowsAreWholeForWhereTheyAreShown) {
  for (const CommandRow& row : CommandTable()) {
    SCOPED_TRACE(row.id);
    const bool inMenu = row.popup != MenuPopup::None;
    EXPECT_EQ(inMenu, row.menuText != nullptr);
    EXPECT_FALSE(!inMenu && row.menuSeparatorBefore);
    EXPECT_FALSE(row.toolbarSlot == 0 && row.toolbarSeparatorBefore);
    ASSERT_NE(row.prompt, nullptr);
    // A command is reached one way; a check mark belongs to a window toggle.
    EXPECT_EQ((row.viewerCommand != nullptr) + (row.frameCommand != nullptr) + (row.argumentCommand != nullptr),
              int(row.HasHandler()));
    EXPECT_FALSE(row.checked != nullptr && row.frameCommand == nullptr);
    EXPECT_FALSE(row.argumentChecked != nullptr && row.argumentCommand == nullptr);
    // Every row is reached somewhere: a menu, the toolbar or a key.
    EXPECT_TRUE(inMenu || row.toolbarSlot != 0 || row.shortcut != nullptr);
  }
}

// A menu's row is handled by that menu's interface, so that the row says who
// receives it; a key outside the menus names the handler of its menu twin.
template <class Menu>
bool HandledBy(const CommandRow& row) {
  return (row.frameCommand == nullptr || row.frameCommand.Of<Menu>()) &&
         (row.checked == nullptr || row.checked.Of<Menu>()) &&
         (row.argumentCommand == nullptr || row.argumentCommand.Of<Menu>()) &&
         (row.argumentChecked == nullptr || row.argumentChecked.Of<Menu>());
}

TEST(CommandTable, EachMenusRowsNameThatMenusReceiver) {
  const std::map<MenuPopup, bool (*)(const CommandRow&)> receivers = {{MenuPopup::File, HandledBy<FileMenu>},
                                                                      {MenuPopup::Edit, HandledBy<EditMenu>},
                                                                      {MenuPopup::View, HandledBy<ViewMenu>},
                                                                      {MenuPopup::Help, HandledBy<HelpMenu>}};
  std::set<MenuPopup> received;
  for (const CommandRow& row : CommandTable()) {
    SCOPED_TRACE(row.id);
    if (row.popup == MenuPopup::None) continue;
    EXPECT_TRUE(receivers.at(row.popup)(row));
    if (row.frameCommand != nullptr || row.argumentCommand != nullptr) received.insert(row.popup);
  }
  // Every menu holds commands of the window's own.
  EXPECT_EQ(received.size(), receivers.size());
}

TEST(CommandTable, FindCommandFindsEveryRowAndNothingElse) {
  for (const CommandRow& row : CommandTable()) EXPECT_EQ(FindCommand(row.id), &row);
  EXPECT_EQ(FindCommand(0), nullptr);
  EXPECT_EQ(FindCommand(kIdRecentFileFirst + 1), nullptr);
}

}  // namespace
}  // namespace noxa::shell
