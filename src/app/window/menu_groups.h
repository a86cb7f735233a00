#pragma once
// The submenus that group the View menu's added commands (playing, zooming,
// the backdrop), so that the menu stays one column on a small or scaled
// screen. Its first items (the bars, Go to frame, Next, Previous) stay in
// the menu itself.

namespace noxa::shell {

// The title of the submenu the command `id` stands in; null when its item
// stands in its popup itself.
const char* SubmenuOf(int id);

}  // namespace noxa::shell
