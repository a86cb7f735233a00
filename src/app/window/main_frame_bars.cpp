// The main window's menus, accelerators, toolbar and status bar, built by
// looping over the command table, and their check marks kept in line.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStatusBar>
#include <QToolBar>

#include <map>
#include <string>

#include "app/window/main_frame.h"
#include "app/window/menu_groups.h"
#include "app/window/shell_strings.h"
#include "app/window/status_panes.h"
#include "app/window/toolbar_images.h"

namespace {

using noxa::shell::CommandRow;
using noxa::shell::MenuPopup;

// Lets the pointer rest on a grayed item, as on the "Recent File"
// placeholder, so that its prompt is shown; a grayed item still does nothing.
class GrayedItemsHighlightedStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

}  // namespace

void CMainFrame::BuildActions() {
  for (const CommandRow& row : noxa::shell::CommandTable()) {
    auto* action = new QAction(this);
    if (row.menuText != nullptr) action->setText(QString::fromLatin1(row.menuText));
    action->setData(row.id);
    action->setStatusTip(QString::fromLatin1(row.prompt));
    if (row.tooltip != nullptr) action->setToolTip(QString::fromLatin1(row.tooltip));
    action->setCheckable(row.Checkable());
    action->setEnabled(row.HasHandler());
    action->setIconVisibleInMenu(false);
    connect(action, &QAction::triggered, this, [this, &row] { RunCommand(row); });
    actions_[row.id] = action;
    if (row.Checkable()) checkedRows_.push_back({&row, action});
    if (row.needs != noxa::shell::SetNeed::Nothing) neededRows_.push_back(&row);
  }
}

// The keys live apart from the menu items, as an accelerator table: a menu
// shows only the key text its item's own text carries.
void CMainFrame::BuildAccelerators() {
  for (const CommandRow& row : noxa::shell::CommandTable()) {
    if (row.shortcut == nullptr) continue;
    auto* accelerator = new QAction(this);
    accelerator->setData(row.id);
    accelerator->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText));
    accelerator->setEnabled(row.HasHandler());
    connect(accelerator, &QAction::triggered, this, [this, &row] { RunCommand(row); });
    addAction(accelerator);
    accelerators_[row.id] = accelerator;
  }
}

void CMainFrame::BuildMenus() {
  for (MenuPopup popup : {MenuPopup::File, MenuPopup::Edit, MenuPopup::View, MenuPopup::Help}) {
    QMenu* menu = menuBar()->addMenu(QString::fromLatin1(noxa::shell::PopupTitle(popup)));
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    menu->installEventFilter(this);
    connect(menu, &QMenu::aboutToHide, this, [this] {
      if (panes_) panes_->ShowIdle();
    });
    // A grouped row's submenu is made where its first row would stand, and
    // takes the separator before it; the rest of the group follows inside.
    std::map<std::string, QMenu*> submenus;
    const auto add = [&](const CommandRow& row) {
      QMenu* into = menu;
      if (const char* title = noxa::shell::SubmenuOf(row.id)) {
        QMenu*& submenu = submenus[title];
        if (submenu == nullptr) {
          if (row.menuSeparatorBefore) menu->addSeparator();
          // Its check marks and prompts as its popup's; closing it leaves
          // its popup open, and the prompts to the item under the pointer.
          submenu = menu->addMenu(QString::fromLatin1(title));
          connect(submenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
          submenu->installEventFilter(this);
          submenu->addAction(actions_.at(row.id));
          return;
        }
        into = submenu;
      }
      if (row.menuSeparatorBefore) into->addSeparator();
      into->addAction(actions_.at(row.id));
    };
    for (const CommandRow& row : noxa::shell::CommandTable()) {
      if (row.popup != popup || row.menuAfter != 0) continue;
      add(row);
      for (const CommandRow& after : noxa::shell::CommandTable()) {
        if (after.popup == popup && after.menuAfter == row.id) add(after);
      }
    }
    if (popup == MenuPopup::File) {
      fileMenu_ = menu;
      auto* style = new GrayedItemsHighlightedStyle;
      style->setParent(menu);
      menu->setStyle(style);
    }
  }
}

void CMainFrame::DrawToolBarImages() {
  if (!toolBar_) return;
  for (const auto& [button, row] : buttonRows_) {
    actions_.at(row->id)->setIcon(
        QIcon(QPixmap::fromImage(noxa::shell::ToolbarImage(row->toolbarSlot, toolBar_->palette()))));
  }
}

void CMainFrame::BuildToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("toolbar"));
  toolBar_->setMovable(true);
  toolBar_->setFloatable(true);
  toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
  toolBar_->setIconSize(QSize(noxa::shell::kToolbarImageWidth, noxa::shell::kToolbarImageHeight));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (int slot = 1; slot <= noxa::shell::kToolbarImageCount; ++slot) {
    for (const CommandRow& row : noxa::shell::CommandTable()) {
      if (row.toolbarSlot != slot) continue;
      if (row.toolbarSeparatorBefore) toolBar_->addSeparator();
      QAction* action = actions_.at(row.id);
      toolBar_->addAction(action);
      QWidget* button = toolBar_->widgetForAction(action);
      button->installEventFilter(this);
      buttonRows_[button] = &row;
    }
  }
  DrawToolBarImages();
  addToolBar(Qt::TopToolBarArea, toolBar_);
  connect(toolBar_, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateCommandUI);
}

void CMainFrame::BuildStatusBar() { panes_ = std::make_unique<noxa::shell::StatusPanes>(*statusBar()); }

void CMainFrame::SetRecentFiles(const QStringList& menuTexts) {
  QAction* placeholder = actions_.at(noxa::shell::kIdRecentFileFirst);
  qDeleteAll(recentActions_);
  recentActions_.clear();
  for (int i = 0; i < menuTexts.size(); ++i) {
    auto* entry = new QAction(menuTexts[i], this);
    entry->setData(noxa::shell::kIdRecentFileFirst + i);
    entry->setStatusTip(QString::fromLatin1(noxa::shell::kRecentFilePrompt));
    connect(entry, &QAction::triggered, this, [this, i] {
      if (editing_.MayDropChanges()) emit recentFileChosen(i);
    });
    fileMenu_->insertAction(placeholder, entry);
    recentActions_.append(entry);
  }
  placeholder->setVisible(menuTexts.isEmpty());
}

QAction* CMainFrame::CommandAction(int id) const {
  const auto found = actions_.find(id);
  return found != actions_.end() ? found->second : nullptr;
}

QAction* CMainFrame::AcceleratorAction(int id) const {
  const auto found = accelerators_.find(id);
  return found != accelerators_.end() ? found->second : nullptr;
}

void CMainFrame::SetLockStateSource(std::function<noxa::shell::LockStates()> source) {
  lockSource_ = std::move(source);
}

void CMainFrame::UpdateLockIndicators() {
  if (panes_ && lockSource_) panes_->ShowLocks(lockSource_());
}

// It runs after every command and every frame played: only the rows that
// carry a check mark or need a set are asked, and Qt leaves an unchanged
// mark or state alone.
void CMainFrame::UpdateCommandUI() {
  editing_.UpdateEditCommands();
  for (const CommandRow* row : neededRows_) {
    const bool met = noxa::shell::SetNeedMet(row->needs, state_);
    actions_.at(row->id)->setEnabled(met);
    if (QAction* key = AcceleratorAction(row->id)) key->setEnabled(met);
  }
  for (const auto& [row, action] : checkedRows_) {
    action->setChecked(row->checked != nullptr ? row->checked(Receivers())
                                               : row->argumentChecked(Receivers(), row->argument));
  }
}
