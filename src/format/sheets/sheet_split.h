#pragma once
// A sheet cut into several no larger than a given side, for engines and
// graphics cards that refuse large textures.

#include <optional>
#include <span>
#include <vector>

#include "format/sheets/sheet_layout.h"

namespace noxa {

// The frames at places `first` to `first + count - 1` of the whole sheet,
// laid out as a sheet of their own.
struct SheetPart {
  int first = 0;
  int count = 0;
  SheetGrid grid;
};

// One part when the sheet LayOutSheet gives fits in maxSize x maxSize (or
// maxSize is 0); otherwise as many as it takes, each as wide as the grid's
// columns allow within maxSize and filled row by row. Nothing when one cell
// with its padding around it is already larger than maxSize.
std::optional<std::vector<SheetPart>> SplitSheet(std::span<const FrameSize> frames, int columns, int padding,
                                                 int maxSize);

}  // namespace noxa
