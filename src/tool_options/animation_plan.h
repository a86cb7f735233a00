#pragma once
// What noxatool anim and the window's Export dialog say of an animation
// whose canvas, enlarged, is more than its format or a frame can hold, each
// naming the option as its user sets it.

#include <string>

#include "tool_options/option_rows.h"

namespace noxa::tool {

std::string AnimationTooLargeText(Naming naming);

}  // namespace noxa::tool
