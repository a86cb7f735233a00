#include "app/window/menu_groups.h"

#include <array>

#include "app/window/command_table.h"

namespace noxa::shell {
namespace {

struct MenuGroup {
  int firstId;  // a run of the command table's ids, both ends included
  int lastId;
  const char* title;  // its access key is that of no other item beside it
};

// clang-format off
constexpr std::array kGroups = {
    MenuGroup{.firstId = kIdPlayPause, .lastId = kIdPlaySlower, .title = "P&laying"},
    MenuGroup{.firstId = kIdZoomAutomatic, .lastId = kIdZoomFit, .title = "&Zoom"},
    MenuGroup{.firstId = kIdBackdropBlack, .lastId = kIdBackdropColour, .title = "&Background"},
};
// clang-format on

}  // namespace

const char* SubmenuOf(int id) {
  for (const MenuGroup& group : kGroups) {
    if (id >= group.firstId && id <= group.lastId) return group.title;
  }
  return nullptr;
}

}  // namespace noxa::shell
