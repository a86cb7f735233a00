/*
 * Splits a frame sequence into consecutive runs, each laid out by LayOutSheet as its own sheet no
 * wider or taller than maxSize. The arithmetic treats a sheet as one leading pad plus
 * cell-plus-pad per column or row.
 */
#include "format/sheets/sheet_split.h"

#include <algorithm>
#include <cstdint>

namespace noxa {

std::optional<std::vector<SheetPart>> SplitSheet(std::span<const FrameSize> frames, int columns, int padding,
                                                 int maxSize) {
  const SheetGrid whole = LayOutSheet(frames, columns, padding);
  const int count = int(frames.size());
  if (maxSize <= 0 || (whole.Width() <= maxSize && whole.Height() <= maxSize)) {
    return std::vector<SheetPart>{{0, count, whole}};
  }
  // 64 bits: the padding is the user's number.
  const std::int64_t pad = padding, cellWidth = whole.cellWidth + pad, cellHeight = whole.cellHeight + pad;
  // If one padded cell plus the leading pad exceeds maxSize, no split can fit, so nothing is
  // returned.
  if (cellWidth + pad > maxSize || cellHeight + pad > maxSize) return std::nullopt;
  const std::int64_t across =
      std::min<std::int64_t>(whole.columns, (maxSize - pad) / std::max<std::int64_t>(1, cellWidth));
  const std::int64_t down = (maxSize - pad) / std::max<std::int64_t>(1, cellHeight);
  // With cells of 32 by 32, padding 2 and maxSize 100: a step of 34 gives (100-2)/34 = 2 across
  // and 2 down, so 4 frames per sheet; 10 frames become parts at 0, 4 and 8, holding 4, 4 and 2
  // frames.
  const int perSheet = int(std::min<std::int64_t>(count, across * down));
  std::vector<SheetPart> parts;
  for (int first = 0; first < count; first += perSheet) {
    const int taken = std::min(perSheet, count - first);
    parts.push_back(
        {first, taken, LayOutSheet(frames.subspan(std::size_t(first), std::size_t(taken)), int(across), padding)});
  }
  return parts;
}

}  // namespace noxa
