#pragma once
// Writing frames of the open file as uncompressed 24-bit TGA files: the
// frame on show (Save one), or every frame of a frame set with a list file
// naming them (Save all).

#include "format/tga/tga_header.h"
#include "ports/user_interface.h"
#include "system_files/free_space.h"

namespace noxa {

struct ViewerState;

void OnSaveOneTga(ViewerState& state, UserInterface& ui);
// Save all asks `disk` how much the list's folder can take before it writes
// anything; the first form asks the real disks.
void OnSaveAllTga(ViewerState& state, UserInterface& ui);
void OnSaveAllTga(ViewerState& state, UserInterface& ui, FreeSpace& disk);

}  // namespace noxa
