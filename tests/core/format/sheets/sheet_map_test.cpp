#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/sheets/sheet_map.h"
#include "format/sheets/sheet_split.h"

namespace noxa {
namespace {

// Twelve frames whose names sort as strings in another order ("x/010"
// before "x/02"): the map keeps the sheet's order.
TEST(SheetMap, ListsFramesInTheSheetsOrderInBothLayouts) {
  std::vector<FrameSize> sizes(12, FrameSize{3, 2});
  const SheetGrid grid = LayOutSheet(sizes, 5, 1);
  std::vector<SheetCell> cells;
  for (int i = 0; i < 12; ++i) cells.push_back(PlaceOnSheet(grid, i, i, sizes[std::size_t(i)], "x", 0));
  EXPECT_EQ(cells[11].x, 1 + 1 * 4);
  EXPECT_EQ(cells[11].y, 1 + 2 * 3);
  for (const SheetMapLayout layout : {SheetMapLayout::Noxa, SheetMapLayout::Hash, SheetMapLayout::Array}) {
    const std::string json = SheetMapJson({.layout = layout,
                                           .imageName = "x.png",
                                           .width = int(grid.Width()),
                                           .height = int(grid.Height()),
                                           .cells = cells});
    std::size_t last = 0;
    for (const SheetCell& cell : cells) {
      const std::size_t at = json.find("\"" + cell.name + "\"");
      ASSERT_NE(at, std::string::npos) << cell.name;
      EXPECT_GT(at, last) << cell.name << " out of order in\n" << json;
      last = at;
    }
  }
}

// File names may hold any byte; the map stays JSON.
TEST(SheetMap, EscapesWhatJsonCannotHoldAsItIs) {
  const std::vector<SheetCell> cells = {{.index = 0, .name = "a\"b\\c\n\x01/00"}};
  const std::string json = SheetMapJson({.imageName = "t\tab.png", .cells = cells});
  EXPECT_NE(json.find(R"("a\"b\\c\n\u0001/00")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("t\tab.png")"), std::string::npos) << json;
}

TEST(SheetLayout, SquareGridUnlessColumnsAreGivenAndNeverWiderThanTheFrames) {
  const std::vector<FrameSize> five(5, FrameSize{4, 6});
  const struct { int columns, wantColumns, wantRows; } cases[] = {{0, 3, 2}, {2, 2, 3}, {9, 5, 1}};
  for (const auto& c : cases) {
    const SheetGrid grid = LayOutSheet(five, c.columns, 0);
    EXPECT_EQ(grid.columns, c.wantColumns) << "columns " << c.columns;
    EXPECT_EQ(grid.rows, c.wantRows) << "columns " << c.columns;
    EXPECT_EQ(grid.Width(), 4 * c.wantColumns);
  }
  EXPECT_EQ(LayOutSheet({}, 0, 2).Width(), 4);  // an empty sheet is its padding
}

// Each part fits the side it is given, with its padding; a cell that cannot
// fit is refused rather than split.
TEST(SheetSplit, PartsFitTheMaximumSideOrNothingFits) {
  const std::vector<FrameSize> five(5, FrameSize{4, 3});
  // clang-format off
  const struct {
    int columns, padding, maxSize;
    std::vector<int> counts;  // frames on each part; empty: refused
  } cases[] = {
      {0, 0, 0, {5}},           // no maximum
      {0, 0, 12, {5}},          // the whole 3 x 2 grid fits
      {0, 0, 8, {4, 1}},        // 2 x 2 cells a part
      {0, 1, 9, {2, 2, 1}},     // padding leaves room for one column of two
      {1, 0, 8, {2, 2, 1}},     // never more columns than asked
      {0, 1, 5, {}},            // 4 + 2 x 1 > 5
  };
  // clang-format on
  for (const auto& c : cases) {
    const auto parts = SplitSheet(five, c.columns, c.padding, c.maxSize);
    if (c.counts.empty()) {
      EXPECT_FALSE(parts) << "max " << c.maxSize;
      continue;
    }
    ASSERT_TRUE(parts) << "max " << c.maxSize;
    std::vector<int> counts;
    int next = 0;
    for (const SheetPart& part : *parts) {
      counts.push_back(part.count);
      EXPECT_EQ(part.first, next);
      next += part.count;
      if (c.maxSize > 0) {
        EXPECT_LE(std::max(part.grid.Width(), part.grid.Height()), c.maxSize);
      }
    }
    EXPECT_EQ(counts, c.counts) << "max " << c.maxSize << " padding " << c.padding;
  }
}

}  // namespace
}  // namespace noxa
