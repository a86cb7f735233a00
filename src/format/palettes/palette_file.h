#pragma once
// A paletted file's palette alone, as the paint programs keep one: GIMP's
// .gpl text, Photoshop's .act (768 bytes, red, green, blue; or 772 with a
// colour count and a transparent index), JASC-PAL text and Microsoft's RIFF
// palette (both .pal), read and written; and the palette of an 8-bit TAF
// file, read. Colours are true colour in the files, as the PNG files have
// them; a frame set keeps 6 bits a field, so a colour read is its top six
// bits, which gives back exactly what was written.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "format/containers/frame_table.h"

namespace noxa {

enum class PaletteFileKind { Gimp, Photoshop, Jasc, Riff };

// By a file name's extension, any case (".gpl", ".act", ".pal" as JASC-PAL);
// nothing for any other.
std::optional<PaletteFileKind> PaletteFileKindOf(const std::string& extension);

// The whole file; `name` is what GIMP shows the palette as.
std::string PaletteFileBytes(const Palette& palette, PaletteFileKind kind, const std::string& name);

struct PaletteRead {
  Palette palette{};
  int entries = 0;  // the colours the file gives (1 to 256; any other: 256); entries past them are black
};

// The palette a set takes from `read`: a palette of fewer than 256 colours
// replaces that many entries of `under` (the set's own) and leaves the rest
// as they are, since a paint program's palette of 16 colours means those 16,
// not 240 black ones after them.
Palette PaletteOver(const PaletteRead& read, const Palette& under);

// What PaletteOver does, in words: "entries 0-15 replaced, 16-255 kept";
// "" when every entry is replaced.
std::string EntriesReplacedText(int entries);

// A palette from a file's bytes, whatever its extension: a TAF file of VIDEO
// 19, JASC-PAL or RIFF text by their first bytes, GIMP's text by its first
// line, else a .act (768 or 772 bytes; `extension` ".act", any case) or 768
// bytes of the 6-bit values a TAF file holds (any other extension). Nothing,
// with `error` saying why in a line ("cut short: 3 of 16 colours", "768 or
// 772 bytes for a .act, not 700"), for anything else.
std::optional<PaletteRead> ReadPaletteBytes(std::span<const std::uint8_t> bytes, const std::string& extension,
                                            std::string& error);

// The same from the file at `path`; "cannot be opened for reading" when it
// cannot be read.
std::optional<PaletteRead> ReadPaletteFile(const std::string& path, std::string& error);

}  // namespace noxa
