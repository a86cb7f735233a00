#pragma once
// A paletted file's palette written alone, for the paint programs that take
// one: GIMP's .gpl text, Photoshop's .act (768 bytes, red, green, blue) and
// JASC-PAL text (.pal). Each entry in true colour, as the PNG files have it.

#include <optional>
#include <string>

#include "format/frame_table.h"

namespace noxa {

enum class PaletteFileKind { Gimp, Photoshop, Jasc };

// By a file name's extension, any case (".gpl", ".act", ".pal"); nothing for
// any other.
std::optional<PaletteFileKind> PaletteFileKindOf(const std::string& extension);

// The whole file; `name` is what GIMP shows the palette as.
std::string PaletteFileBytes(const Palette& palette, PaletteFileKind kind, const std::string& name);

}  // namespace noxa
