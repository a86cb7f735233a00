#pragma once
// The View rows that change the view's look. The look lives in the view;
// these only ask the user where a row needs an answer and hand the view the
// new look.

#include "display/view_look.h"

class CNOXView;

namespace noxa::shell {

// Black and the checkerboard are taken at once; a colour is asked for first,
// starting from the one last chosen, and a cancelled dialog changes nothing.
void ChooseBackdrop(CNOXView& view, ViewBackdrop backdrop);
void ToggleKeyTransparent(CNOXView& view);
// Asks for both keys at once; OK also turns the key on, since choosing a key
// means wanting to see it.
void ChooseKeyColour(CNOXView& view);
void ToggleStatusLine(CNOXView& view);

}  // namespace noxa::shell
