/*
 * Lays frames out in a grid whose cells take the largest frame's width and height, with padding
 * around every cell, and names each frame as export does.
 */
#include "format/sheets/sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "format/lists/frame_list.h"

namespace noxa {

SheetGrid LayOutSheet(std::span<const FrameSize> frames, int columns, int padding) {
  SheetGrid grid;
  const int count = int(frames.size());
  grid.columns =
      columns > 0 ? std::min(columns, std::max(1, count)) : std::max(1, int(std::ceil(std::sqrt(double(count)))));
  grid.rows = (count + grid.columns - 1) / grid.columns;
  grid.padding = padding;
  for (const FrameSize& frame : frames) {
    grid.cellWidth = std::max(grid.cellWidth, frame.width);
    grid.cellHeight = std::max(grid.cellHeight, frame.height);
  }
  return grid;
}

SheetCell PlaceOnSheet(const SheetGrid& grid, int position, int index, FrameSize size, const std::string& stem,
                       int nameWidth) {
  return {.index = index,
          .name = stem + "/" + FrameFileName(index, "", nameWidth),
          .x = grid.padding + (position % grid.columns) * (grid.cellWidth + grid.padding),
          .y = grid.padding + (position / grid.columns) * (grid.cellHeight + grid.padding),
          .width = size.width,
          .height = size.height};
}

// Example: 150 frames give "149", width 3; 5 frames give "4", raised to 2.
int SortingNameWidth(int count) { return std::max(2, int(std::to_string(std::max(0, count - 1)).size())); }

}  // namespace noxa
