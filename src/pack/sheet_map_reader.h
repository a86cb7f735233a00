#pragma once
// A sheet's JSON as pack reads it: where each frame lies on the sheet's
// picture (or pictures, for a split sheet), in the sheet's order, so that a
// sheet edited in an image editor packs back into a container. Every layout
// `noxatool sheet` writes is read (format/sheet_map.h), and Phaser's
// multi-atlas of a split sheet.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace noxa::pack {

struct SheetRectangle {
  std::string image;  // the picture it is cut from, as the map names it
  std::string name;   // as the map names the frame, for messages
  long long x = 0, y = 0, width = 0, height = 0;
};

// The frames of the map `text`. The hash layout's "frames" object is taken
// by each frame's place on the sheet (top to bottom, then left to right),
// which is the order sheet lays frames out in; its keys' order is not kept
// by JSON readers. Nothing, with `error` one line, for a map not read.
std::optional<std::vector<SheetRectangle>> ReadSheetMapText(std::string_view text, std::string& error);

// Where the frame lies, for messages: "x 1, y 0, 4 x 3".
std::string RectangleText(const SheetRectangle& frame);

}  // namespace noxa::pack
