/*
 * Writes a palette alone as the bytes of a .gpl, .act or .pal file; PaletteFileKindOf picks the
 * kind from an extension in any case. PaletteFileBytes writes the kind's header (none for .act)
 * and then each of the 256 entries in true colour. For .act that is raw red, green and blue bytes,
 * for GIMP a text line ending in its index, and for JASC-PAL a CRLF line.
 */
#include "format/palette_file.h"

#include <algorithm>
#include <cctype>

#include "format/pixel_format.h"

namespace noxa {

std::optional<PaletteFileKind> PaletteFileKindOf(const std::string& extension) {
  std::string lower = extension;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (lower == ".gpl") return PaletteFileKind::Gimp;
  if (lower == ".act") return PaletteFileKind::Photoshop;
  if (lower == ".pal") return PaletteFileKind::Jasc;
  return std::nullopt;
}

std::string PaletteFileBytes(const Palette& palette, PaletteFileKind kind, const std::string& name) {
  std::string bytes;
  if (kind == PaletteFileKind::Gimp) bytes = "GIMP Palette\nName: " + name + "\nColumns: 16\n#\n";
  if (kind == PaletteFileKind::Jasc) bytes = "JASC-PAL\r\n0100\r\n256\r\n";
  for (int entry = 0; entry < 256; ++entry) {
    const TrueColour c = PaletteEntryToTrueColour(palette, std::uint8_t(entry));
    const std::string rgb = std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue);
    switch (kind) {
      case PaletteFileKind::Photoshop: bytes += {char(c.red), char(c.green), char(c.blue)}; break;
      case PaletteFileKind::Gimp: bytes += rgb + "\tIndex " + std::to_string(entry) + "\n"; break;
      case PaletteFileKind::Jasc: bytes += rgb + "\r\n"; break;
    }
  }
  return bytes;
}

}  // namespace noxa
