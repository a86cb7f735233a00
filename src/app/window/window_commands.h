#pragma once
// The commands of the command table that act on the window rather than on
// the viewer state, one interface per menu: the main frame receives those of
// the File, View and Help menus, the window's editing those of the Edit
// menu. A row of the table names its handler as a member of its menu's
// interface, so that the table knows nothing of the frame and each row says
// who receives it.

#include <cstddef>
#include <utility>
#include <variant>

#include "display/view_look.h"
#include "display/view_zoom.h"

namespace noxa::shell {

// What a row hands to a handler that serves a family of rows: the zoom each
// View > Zoom row picks, the backdrop each background row picks.
struct CommandArgument {
  ZoomMode zoomMode = ZoomMode::Automatic;
  int zoomFactor = 1;  // ZoomMode::Factor only
  ViewBackdrop backdrop = ViewBackdrop::Black;
};

class FileMenu {
 public:
  virtual void OnFileOpen() = 0;
  virtual void OnExport() = 0;
  virtual void OnAppExit() = 0;
  virtual void OnSaveFrameSet() = 0;
  virtual void OnSaveFrameSetAs() = 0;

 protected:
  ~FileMenu() = default;
};

class EditMenu {
 public:
  virtual void OnCopyFrame() = 0;
  // Changing the frame set
  virtual void OnUndo() = 0;
  virtual void OnRedo() = 0;
  virtual void OnPasteFrame() = 0;
  virtual void OnReplaceFrame() = 0;
  virtual void OnInsertFrames() = 0;
  virtual void OnDeleteFrames() = 0;
  virtual void OnDuplicateFrame() = 0;
  virtual void OnMoveFrames() = 0;
  virtual void OnReverseFrames() = 0;
  virtual void OnFramesFromSheet() = 0;
  virtual void OnEditPalette() = 0;

 protected:
  ~EditMenu() = default;
};

class ViewMenu {
 public:
  // The bars and the docks
  virtual void OnViewToolbar() = 0;
  virtual bool IsToolbarShown() const = 0;
  virtual void OnViewStatusBar() = 0;
  virtual bool IsStatusBarShown() const = 0;
  virtual void OnViewFrameOverview() = 0;
  virtual bool IsFrameOverviewShown() const = 0;
  virtual void OnViewFrameInformation() = 0;
  virtual bool IsFrameInformationShown() const = 0;
  // Playing
  virtual void OnPlayPause() = 0;
  virtual bool IsPlaying() const = 0;
  virtual void OnPlayFaster() = 0;
  virtual void OnPlaySlower() = 0;
  // The view's size and look
  virtual void OnZoom(const CommandArgument& zoom) = 0;
  virtual bool IsZoom(const CommandArgument& zoom) const = 0;
  virtual void OnBackdrop(const CommandArgument& backdrop) = 0;
  virtual bool IsBackdrop(const CommandArgument& backdrop) const = 0;
  virtual void OnKeyTransparent() = 0;
  virtual bool IsKeyTransparent() const = 0;
  virtual void OnChooseKeyColour() = 0;
  virtual void OnStatusLineShown() = 0;
  virtual bool IsStatusLineShown() const = 0;
  virtual void OnTryPalette() = 0;

 protected:
  ~ViewMenu() = default;
};

class HelpMenu {
 public:
  // The About box belongs to the application; the window passes it on.
  virtual void OnAppAbout() = 0;

 protected:
  ~HelpMenu() = default;
};

// Who receives each menu's commands in a running window.
struct CommandReceivers {
  FileMenu& file;
  EditMenu& edit;
  ViewMenu& view;
  HelpMenu& help;
};

// One handler of a row: a member of one menu's interface, of the shape
// `Shape` gives (`Shape<EditMenu>` is a pointer to an EditMenu member), or
// none. It compares with nullptr and with the member it holds.
template <template <class> class Shape>
class MenuHandler {
 public:
  constexpr MenuHandler() = default;
  // Implicit, as a member pointer is: a row writes `.frameCommand = &EditMenu::OnUndo`.
  constexpr MenuHandler(std::nullptr_t) {}
  template <class Menu>
  constexpr MenuHandler(Shape<Menu> member) : member_(member) {}

  constexpr bool operator==(std::nullptr_t) const { return member_.index() == 0; }
  constexpr bool operator==(const MenuHandler&) const = default;
  // Whether it is a member of `Menu`'s interface.
  template <class Menu>
  constexpr bool Of() const {
    return std::holds_alternative<Shape<Menu>>(member_);
  }

  // The member called on its menu's receiver; false (or nothing) for none.
  template <class... Arguments>
  auto operator()(const CommandReceivers& to, const Arguments&... arguments) const {
    using Result = decltype((to.view.*std::declval<Shape<ViewMenu>>())(arguments...));
    if (const auto* member = std::get_if<Shape<FileMenu>>(&member_)) return (to.file.**member)(arguments...);
    if (const auto* member = std::get_if<Shape<EditMenu>>(&member_)) return (to.edit.**member)(arguments...);
    if (const auto* member = std::get_if<Shape<ViewMenu>>(&member_)) return (to.view.**member)(arguments...);
    if (const auto* member = std::get_if<Shape<HelpMenu>>(&member_)) return (to.help.**member)(arguments...);
    return Result();
  }

 private:
  std::variant<std::monostate, Shape<FileMenu>, Shape<EditMenu>, Shape<ViewMenu>, Shape<HelpMenu>> member_;
};

template <class Menu>
using MenuCommand = void (Menu::*)();
template <class Menu>
using MenuCheck = bool (Menu::*)() const;
template <class Menu>
using MenuArgumentCommand = void (Menu::*)(const CommandArgument&);
template <class Menu>
using MenuArgumentCheck = bool (Menu::*)(const CommandArgument&) const;

}  // namespace noxa::shell
