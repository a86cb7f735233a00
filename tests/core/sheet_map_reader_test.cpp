/*
 * Checks the sheet map reader against the JSON the sheet writer itself produces in each layout,
 * reading the frames back in their places' order with their picture names, and against a
 * multi-atlas split over two pictures. Malformed or non-map JSON must be refused with a message
 * containing a given fragment. A last test cuts a frame's rectangle out of an indexed picture, or
 * names the frame and both sizes when the rectangle leaves the picture.
 */
#include "format/sheet_map_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/sheet_map.h"

namespace noxa {
namespace {

// Frames whose places on the sheet are out of their names' order (the hash
// layout's keys sort "x/010" before "x/02"), one of them named with bytes
// JSON escapes.
std::vector<SheetCell> Cells() {
  std::vector<SheetCell> cells;
  for (int i = 0; i < 12; ++i)
    cells.push_back({i, "x/" + std::to_string(i == 2 ? 2 : 10 * i), 3 * (i % 5), 2 * (i / 5), 3, 2});
  // A quote, a backslash, a newline, a control byte and two bytes above 0x7F in one name; the
  // multi-atlas check compares it after the round trip through JSON.
  cells[4].name = "a\"b\\c\n\x01/\xc3\xa9";
  return cells;
}

TEST(SheetMapReader, ReadsEveryLayoutSheetWritesInTheSheetsOrder) {
  const std::vector<SheetCell> cells = Cells();
  for (const SheetMapLayout layout :
       {SheetMapLayout::Noxa, SheetMapLayout::Hash, SheetMapLayout::Array, SheetMapLayout::Aseprite}) {
    const std::string json =
        SheetMapJson({.layout = layout, .imageName = "s\u00e9.png", .width = 15, .height = 6, .cells = cells});
    std::string error;
    const auto frames = ReadSheetMapJson(json, error);
    ASSERT_TRUE(frames) << int(layout) << ": " << error << "\n" << json;
    ASSERT_EQ(frames->size(), cells.size()) << int(layout);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const SheetMapFrame& frame = (*frames)[i];
      EXPECT_EQ(frame.image, "s\u00e9.png");
      // Comparing all four numbers as one vector prints the whole rectangle when any one of them
      // differs.
      EXPECT_EQ(std::vector<long long>({frame.x, frame.y, frame.width, frame.height}),
                std::vector<long long>({cells[i].x, cells[i].y, cells[i].width, cells[i].height}))
          << "layout " << int(layout) << ", place " << i;
    }
  }
  // A split sheet's multi-atlas: each frame with its own picture.
  const std::vector<SheetCell> first(cells.begin(), cells.begin() + 5), second(cells.begin() + 5, cells.end());
  std::string error;
  const auto frames = ReadSheetMapJson(
      MultiAtlasJson({{.imageName = "p-0.png", .cells = first}, {.imageName = "p-1.png", .cells = second}}), error);
  ASSERT_TRUE(frames) << error;
  ASSERT_EQ(frames->size(), 12u);
  EXPECT_EQ((*frames)[4].image, "p-0.png");
  EXPECT_EQ((*frames)[4].name, cells[4].name);
  EXPECT_EQ((*frames)[5].image, "p-1.png");
}

TEST(SheetMapReader, RefusesWhatIsNoMapWithALine) {
  const struct {
    std::string json;
    const char* says;
  } cases[] = {
      {"", "not JSON (unterminated value at byte 0)"},
      {R"({"image": "s.png", "frames": [)", "not JSON ("},
      {R"({"image" "s.png"})", "not JSON (missing name separator"},
      {R"({"image": "s\q.png"})", "not JSON (illegal escape sequence"},
      {"[1, 2]", "not a sheet's JSON: not an object"},
      {R"({"frames": 3})", "holds neither \"frames\" nor \"textures\""},
      {R"({"frames": []})", "names no \"image\""},
      {R"({"image": "s.png", "frames": []})", "names no frames"},
      {R"({"image": "s.png", "frames": [{"x": -1, "y": 0, "width": 1, "height": 1}]})", "of whole numbers from 0"},
      {R"({"image": "s.png", "frames": [{"frame": {"x": 0.5, "y": 0, "w": 1, "h": 1}}]})", "\"frame\" x, y, w and h"},
      {R"({"image": "s.png", "frames": [1]} x)", "not JSON (garbage at the end"},
      // Nesting no map has is refused before it can exhaust the stack.
      {std::string(100000, '['), "not JSON (too deeply nested"},
  };
  // Each input must be refused, and its message need only contain the fragment, so parser detail
  // after it may vary.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadSheetMapJson(c.json, error)) << c.json.substr(0, 80);
    EXPECT_NE(error.find(c.says), std::string::npos)
        << c.json.substr(0, 80) << ": have " << error << ", want " << c.says;
  }
}

TEST(SheetMapReader, CutsARectangleOrSaysItLeavesThePicture) {
  PictureIn sheet;
  sheet.picture = {PixelFormat::Index8, 4, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
  sheet.palette.emplace();
  std::string error;
  // The 4 x 3 picture holds bytes 0 to 11 in rows of four; the 2 x 2 rectangle at (1, 1) takes
  // columns 1 and 2 of rows 1 and 2, giving 5, 6, 9 and 10, and the palette comes along.
  const auto cut = CutSheetRectangle(sheet, {"s.png", "b", 1, 1, 2, 2}, error);
  ASSERT_TRUE(cut) << error;
  EXPECT_EQ(std::vector<std::uint8_t>(cut->picture.bytes.begin(), cut->picture.bytes.end()),
            (std::vector<std::uint8_t>{5, 6, 9, 10}));
  EXPECT_TRUE(cut->palette.has_value());
  // A width of 2 at x = 3 reaches column 5 of a picture only 4 wide, so the cut is refused.
  EXPECT_FALSE(CutSheetRectangle(sheet, {"s.png", "c", 3, 0, 2, 1}, error));
  EXPECT_EQ(error, "frame c (2 x 1 at 3,0) leaves the sheet's picture of 4 x 3");
}

}  // namespace
}  // namespace noxa
