/*
 * Reading sprite-sheet maps back into frames is tested here: ReadSheetMapJson turns JSON text into
 * frames of picture name, frame name, place and size, and ReadSheetMap does the same for a file,
 * setting each picture's path against the map's folder. Maps written by SheetMapJson in each
 * layout and by MultiAtlasJson must come back in the sheet's order, hand-written maps with JSON
 * escapes and exponents must read, and bad, truncated or unreadable input must be refused with a
 * line saying why.
 */
#include "format/sheets/sheet_map_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/sheets/sheet_map.h"
#include "support/fixtures.h"

namespace noxa {
namespace {

// Frames whose places on the sheet are out of their names' order (the hash
// layout's keys sort "x/010" before "x/02"), one of them named with bytes
// JSON escapes.
std::vector<SheetCell> Cells() {
  std::vector<SheetCell> cells;
  // Cell i sits at column i % 5 and row i / 5 of 3 x 2 cells, so cell 11 is at x 3, y 4 of a 15 x
  // 6 sheet; the names run x/0, x/10, x/2, x/30, so string order and sheet order part at once.
  for (int i = 0; i < 12; ++i)
    cells.push_back({i, "x/" + std::to_string(i == 2 ? 2 : 10 * i), 3 * (i % 5), 2 * (i / 5), 3, 2});
  // A quote, a backslash, a newline, a control byte and a two-byte UTF-8 sequence: each must be
  // escaped or passed through by the writer and restored byte for byte by the reader.
  cells[4].name = "a\"b\\c\n\x01/\xc3\xa9";
  return cells;
}

TEST(SheetMapReader, ReadsEveryLayoutSheetWritesInTheSheetsOrder) {
  const std::vector<SheetCell> cells = Cells();
  for (const SheetMapLayout layout :
       {SheetMapLayout::Noxa, SheetMapLayout::Hash, SheetMapLayout::Array, SheetMapLayout::Aseprite}) {
    // Width 15 and height 6 are exactly five columns of 3 and three rows of 2; the image name
    // carries a non-ASCII character through the round trip.
    const std::string json =
        SheetMapJson({.layout = layout, .imageName = "s\u00e9.png", .width = 15, .height = 6, .cells = cells});
    std::string error;
    const auto frames = ReadSheetMapJson(json, error);
    ASSERT_TRUE(frames) << int(layout) << ": " << error << "\n" << json;
    ASSERT_EQ(frames->size(), cells.size()) << int(layout);
    // Frames must come back in the order of cells, even in the hash layout, whose keys would sort
    // x/10 before x/2.
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const SheetMapFrame& frame = (*frames)[i];
      EXPECT_EQ(frame.image, "s\u00e9.png");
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

// Maps as other programs write them: a frame named by its place when the
// map names none, hash keys out of the sheet's order, JSON's escapes
// (surrogate pairs, "\/") and numbers with exponents.
TEST(SheetMapReader, ReadsMapsWrittenByHand) {
  // clang-format off
  struct Case { const char* name; const char* json; std::vector<std::string> want; } cases[] = {
      {"noxa", R"({"image": "s.png", "frames": [{"name": "b", "x": 4, "y": 0, "width": 4, "height": 3},
                                                  {"x": 0, "y": 0, "width": 4, "height": 3}]})",
       {"s.png b: 4 0 4 3", "s.png at place 1: 0 0 4 3"}},
      // Keys are not the order: places are (top to bottom, then left to right).
      {"hash", R"({"frames": {"a": {"frame": {"x": 4, "y": 3, "w": 4, "h": 3}}, "c": {"frame": {"x": 0, "y": 3, "w": 4, "h": 3}},
                              "b": {"frame": {"x": 4, "y": 0, "w": 4, "h": 3}}}, "meta": {"image": "h.png"}})",
       {"h.png b: 4 0 4 3", "h.png c: 0 3 4 3", "h.png a: 4 3 4 3"}},
      {"array", R"({"frames": [{"filename": "w\u00e9\/00 \ud83d\ude00", "frame": {"x": 0, "y": 0, "w": 1e1, "h": 2}}],
                    "meta": {"image": "a.png"}})",
       {"a.png w\xC3\xA9/00 \xF0\x9F\x98\x80: 0 0 10 2"}},
      {"multi-atlas", R"({"textures": [{"image": "0.png", "frames": [{"filename": "f0", "frame": {"x": 0, "y": 0, "w": 1, "h": 1}}]},
                                       {"image": "1.png", "frames": [{"filename": "f1", "frame": {"x": 0, "y": 0, "w": 2, "h": 2}}]}]})",
       {"0.png f0: 0 0 1 1", "1.png f1: 0 0 2 2"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto frames = ReadSheetMapJson(c.json, error);
    ASSERT_TRUE(frames) << error;
    // Each frame becomes one line so a whole map compares at once: in the hash case b at y 0 comes
    // before c and a at y 3, left to right, whatever the key order; in the array case w 1e1 reads
    // as 10.
    std::vector<std::string> lines;
    for (const SheetMapFrame& f : *frames) {
      lines.push_back(f.image + " " + f.name + ": " + std::to_string(f.x) + " " + std::to_string(f.y) + " " +
                      std::to_string(f.width) + " " + std::to_string(f.height));
    }
    EXPECT_EQ(lines, c.want);
  }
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
      {R"({"image": "s.png\)", "not JSON (unterminated string"},
      {R"({"image": "s.png", "frames": [{"x": 0, "y": 0, "width": 1, "height": 1},]})",
       "not JSON (illegal value at byte 72)"},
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
  // Errors are matched by substring, so a case pins only the part it gives, such as byte 0 for the
  // empty text.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadSheetMapJson(c.json, error)) << c.json.substr(0, 80);
    EXPECT_NE(error.find(c.says), std::string::npos)
        << c.json.substr(0, 80) << ": have " << error << ", want " << c.says;
  }
}

TEST(SheetMapReader, EveryPrefixOfAMapIsRefusedWithoutReadingPastIt) {
  const std::string map =
      R"({"frames": {"w/00": {"frame": {"x": 0, "y": 0, "w": 64, "h": 64}, "duration": 83}}, "meta": {"image": "s.png", "size": {"w": 64, "h": 64}}, "tags": [true, false, null, -1.5e-3, "\u0041"]})";
  std::string error;
  // The whole map must read first, so each failure below comes only from cutting it short.
  ASSERT_TRUE(ReadSheetMapJson(map, error)) << error;
  for (std::size_t size = 0; size < map.size(); ++size) {
    // A copy of exactly `size` bytes, so a read past it is the sanitizers' to see.
    const std::vector<char> prefix(map.begin(), map.begin() + std::ptrdiff_t(size));
    // The view over the copy has no terminating zero after it, so the reader must stop at its
    // length.
    EXPECT_FALSE(ReadSheetMapJson(std::string_view(prefix.data(), prefix.size()), error)) << size;
    // rfind from position 0 matches only at the start, so every prefix, the empty one included,
    // must fail as broken JSON rather than as a map lacking a field.
    EXPECT_EQ(error.rfind("not JSON (", 0), 0u) << size << ": " << error;
  }
}

// noxatool and the window read a map file by this one call: each picture
// lies beside the map unless the map names it in full.
TEST(SheetMapReader, AMapFilesPicturesLieBesideItUnlessNamedInFull) {
  const test::TempFolder folder;
  const std::filesystem::path elsewhere = folder.Path() / "elsewhere" / "t.png";
  const std::string first =
      R"({"image": "s-0.png", "frames": [{"filename": "a", "frame": {"x": 1, "y": 2, "w": 3, "h": 4}}]})";
  // This picture is named by a full path, which must be kept as given rather than joined to the
  // map's folder.
  const std::string second = R"({"image": ")" + elsewhere.string() +
                             R"(", "frames": [{"filename": "b", "frame": {"x": 0, "y": 0, "w": 1, "h": 1}}]})";
  const std::string json = R"({"textures": [)" + first + ", " + second + "]}";
  const std::filesystem::path map = folder.Write("maps/s.json", test::Bytes(json.begin(), json.end()));
  std::string error;
  const auto frames = ReadSheetMap(map, error);
  ASSERT_TRUE(frames) << error;
  ASSERT_EQ(frames->size(), 2u);
  const SheetFrame& beside = (*frames)[0];
  // The relative name s-0.png is joined to the maps subfolder holding the map, and each frame
  // records the map it came from.
  EXPECT_EQ(beside.image, folder.Path() / "maps" / "s-0.png");
  EXPECT_EQ(beside.map, map);
  EXPECT_EQ(beside.name, "a");
  EXPECT_EQ(std::vector<long long>({beside.x, beside.y, beside.width, beside.height}),
            (std::vector<long long>{1, 2, 3, 4}));
  EXPECT_EQ((*frames)[1].image, elsewhere);
}

TEST(SheetMapReader, AMapFileThatCannotBeReadSaysWhy) {
  const test::TempFolder folder;
  // empty.json holds {}, valid JSON with neither key, so its refusal comes from the map check; the
  // missing path and the folder itself must fail before any parsing.
  folder.Write("empty.json", test::Bytes{'{', '}'});
  // path, what the line says
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {folder.Path() / "missing.json", "cannot be opened for reading"},
      {folder.Path(), "is a folder, not a file"},
      {folder.Path() / "empty.json", "holds neither \"frames\" nor \"textures\""},
  };
  for (const auto& [path, says] : cases) {
    std::string error;
    EXPECT_FALSE(ReadSheetMap(path, error)) << path;
    EXPECT_NE(error.find(says), std::string::npos) << path << ": " << error;
  }
}

}  // namespace
}  // namespace noxa
