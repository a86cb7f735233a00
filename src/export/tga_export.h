#pragma once
// Writing frames of the open file as uncompressed 24-bit TGA files: the
// frame on show (Save one), or every frame of a frame set with a list file
// naming them (Save all).

#include "export/tga_header.h"
#include "platform/user_interface.h"

namespace noxa {

struct ViewerState;

void OnSaveOneTga(ViewerState& state, UserInterface& ui);
void OnSaveAllTga(ViewerState& state, UserInterface& ui);

}  // namespace noxa
