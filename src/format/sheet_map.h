#pragma once
// The JSON file beside a sheet: where each frame lies on it. Two layouts:
// our own (a list of frames by index), and the common sprite-sheet layout
// that game engines' loaders read ("frames" keyed by name, each with its
// "frame" rectangle and "sourceSize", and "meta" naming the image). Frames
// are listed in the sheet's order in both.

#include <string>
#include <vector>

#include "format/sheet_layout.h"

namespace noxa {

enum class SheetMapLayout { Noxa, Hash };

std::string SheetMapJson(SheetMapLayout layout, const std::vector<SheetCell>& cells, const std::string& imageName,
                         int sheetWidth, int sheetHeight);

}  // namespace noxa
