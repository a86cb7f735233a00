#pragma once
// Where frames go on a sprite sheet: a grid of equal cells, each the size of
// the largest frame, every frame at its cell's top left.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace noxa {

struct FrameSize {
  int width = 0;  // 0 for a negative side: such a frame takes no pixels
  int height = 0;
};

// Sizes in 64 bits: the column count and the padding are the user's numbers,
// and only a sheet that passes the size check is laid out in ints.
struct SheetGrid {
  int columns = 1, rows = 0, cellWidth = 0, cellHeight = 0, padding = 0;
  std::int64_t Width() const { return std::int64_t(columns) * cellWidth + (std::int64_t(columns) + 1) * padding; }
  std::int64_t Height() const { return std::int64_t(rows) * cellHeight + (std::int64_t(rows) + 1) * padding; }
};

// `columns` 0 asks for a square grid; never more columns than frames, as
// empty columns would only widen the sheet.
SheetGrid LayOutSheet(std::span<const FrameSize> frames, int columns, int padding);

// A frame's place on the sheet.
struct SheetCell {
  int index = 0;     // the frame's index in its file
  std::string name;  // "<file name>/<index>", the export's folder and name
  int x = 0, y = 0, width = 0, height = 0;
};

// The cell of the `position`-th frame on the sheet (of a grid whose sheet
// passed the size check), named as export names the frame's file with
// `nameWidth` (see FrameFileName).
SheetCell PlaceOnSheet(const SheetGrid& grid, int position, int index, FrameSize size, const std::string& stem,
                       int nameWidth);

// The name width that makes the names of frames 0 to count - 1 sort in
// their order, and keeps export's names ("00" to "09") for up to ten frames.
int SortingNameWidth(int count);

}  // namespace noxa
