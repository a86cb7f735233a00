/*
 * Checks, before anything is drawn, whether the chosen frames fit on one or more sheets.
 * SheetSizesOf turns the chosen rows into sizes, and PlanSheet hands those to SplitSheet.
 * PlanSheet then fills at most one of refused, tooLarge or warning, wording it for a field or for
 * a command line as naming asks.
 */
#include "tool_options/sheet_plan.h"

#include <algorithm>

#include "format/pixels/pixel_buffer.h"

namespace noxa::tool {

std::vector<FrameSize> SheetSizesOf(const std::vector<FrameEntry>& rows, const std::vector<int>& frames) {
  std::vector<FrameSize> sizes;
  sizes.reserve(frames.size());
  for (const int index : frames) {
    // at() throws std::out_of_range for an index past the table, and also for a negative index,
    // which the cast turns into a huge size_t.
    const FrameEntry& row = rows.at(std::size_t(index));
    // A negative side clamps to 0, so a row of width -3 gives a cell 0 wide.
    sizes.push_back({std::max<int>(0, row.width), std::max<int>(0, row.height)});
  }
  return sizes;
}

SheetPlan PlanSheet(const std::vector<FrameSize>& sizes, int columns, int padding, int maxSize, Naming naming) {
  const bool field = naming == Naming::Field;
  const std::string maxSizeName = NameOf(kMaxSizeRow, naming);
  SheetPlan plan;
  std::optional<std::vector<SheetPart>> parts = SplitSheet(sizes, columns, padding, maxSize);
  // SplitSheet gives no parts when a padded cell cannot fit within maxSize.
  if (!parts) {
    plan.refused = field ? "A cell with its " + NameOf(kPaddingRow, naming) + " is larger than " + maxSizeName + " (" +
                               std::to_string(maxSize) + "): raise " + maxSizeName + "."
                         : "a cell with its padding is larger than " + maxSizeName + " " + std::to_string(maxSize);
    return plan;
  }
  for (const SheetPart& part : *parts) {
    // Every part is checked. The first one FrameSizeAllowed refuses ends the plan with parts left
    // empty.
    if (!FrameSizeAllowed(part.grid.Width(), part.grid.Height())) {
      plan.tooLarge =
          field ? "The sheet would be too large: set " + NameOf(kColumnsRow, naming) + " or " + maxSizeName + "."
                : "the sheet would be too large; try " + NameOf(kColumnsRow, naming) + " or " + maxSizeName;
      return plan;
    }
  }
  const SheetGrid& first = parts->front().grid;
  // Only a single sheet is warned of. For example, a 5000 x 300 sheet has a largest side of 5000,
  // which is above 4096, so it warns.
  if (parts->size() == 1 && std::max(first.Width(), first.Height()) > kWarnedSheetSide) {
    const std::string side = std::to_string(kWarnedSheetSide);
    plan.warning =
        (field ? "The sheet will be " : "the sheet is ") + std::to_string(first.Width()) + " x " +
        std::to_string(first.Height()) + ", more than " + side +
        " pixels on a side, which many graphics cards cannot load; " +
        (field ? "set " + maxSizeName + " to " + side + " to split it." : maxSizeName + " " + side + " splits it");
  }
  // parts is filled only here, so refused and tooLarge plans always carry none.
  plan.parts = std::move(*parts);
  return plan;
}

}  // namespace noxa::tool
