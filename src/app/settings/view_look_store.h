#pragma once
// Keeps the view's look in the program's settings, group "View": the
// backdrop and its colour, the key colour (on or off, both keys) and the
// status line. Read at start-up and written on every change.

#include <QSettings>

#include "display/view_look.h"

namespace noxa::shell {

// A value missing or out of range keeps the default look's.
ViewLook LoadViewLook(QSettings& settings);
void SaveViewLook(QSettings& settings, const ViewLook& look);

}  // namespace noxa::shell
