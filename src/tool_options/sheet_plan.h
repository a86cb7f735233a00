#pragma once
// Whether the frames of a file fit on a sheet with the sizes asked for,
// before anything is drawn: noxatool's sheet refuses or warns with these
// words, and the window's Export dialog checks its fields with them before
// it runs noxatool, each naming the options as its user sets them.

#include <optional>
#include <string>
#include <vector>

#include "format/containers/frame_table.h"
#include "format/sheets/sheet_split.h"
#include "tool_options/option_rows.h"

namespace noxa::tool {

// Graphics cards and engines commonly refuse textures larger than this on a
// side, so a larger sheet gets a warning.
inline constexpr int kWarnedSheetSide = 4096;

struct SheetPlan {
  std::vector<SheetPart> parts;  // none when refused or too large
  std::string refused;           // a cell with its padding passes the largest side: the options must change
  std::string tooLarge;          // a sheet of more pixels than any frame may have
  std::string warning;           // one sheet past kWarnedSheetSide; it is still written
};

// The sheets of frames of `sizes` (SheetSizesOf) laid
// out `columns` a row (0: a square grid) with `padding`, each no larger than
// `maxSize` on a side (0: one sheet).
// The sizes of the frames `frames` of `rows` on a sheet: a negative side
// takes no pixels.
std::vector<FrameSize> SheetSizesOf(const std::vector<FrameEntry>& rows, const std::vector<int>& frames);

SheetPlan PlanSheet(const std::vector<FrameSize>& sizes, int columns, int padding, int maxSize, Naming naming);

}  // namespace noxa::tool
