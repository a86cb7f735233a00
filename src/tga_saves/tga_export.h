#pragma once
// Writing frames of the open file as uncompressed 24-bit TGA files: the
// frame on show (Save one), or every frame of a frame set with a list file
// naming them (Save all).

#include "format/free_space.h"
#include "format/tga_header.h"
#include "ports/user_interface.h"

namespace noxa {

struct ViewerState;

void OnSaveOneTga(ViewerState& state, UserInterface& ui);
// Save all asks `disk` how much the list's folder can take before it writes
// anything; the first form asks the real disks.
void OnSaveAllTga(ViewerState& state, UserInterface& ui);
void OnSaveAllTga(ViewerState& state, UserInterface& ui, FreeSpace& disk);

}  // namespace noxa
