#pragma once
// Writing frames of the open file as uncompressed 24-bit TGA files.

#include <array>
#include <cstdint>

#include "platform/user_interface.h"

namespace noxa {

struct ViewerState;

using TgaHeader = std::array<std::uint8_t, 18>;

// Type 2, 24 bits, top-left origin; the low 16 bits of each size.
TgaHeader MakeTgaHeader(int width, int height);

void OnSaveOneTga(ViewerState& state, UserInterface& ui);
void OnSaveAllTga(ViewerState& state, UserInterface& ui);

}  // namespace noxa
