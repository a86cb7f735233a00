// The sheets' maps as pack reads them, without Qt (noxatool and the page
// share this reader): the layouts' frames in the sheet's order, JSON's
// escapes, and text that is not JSON refused with where it goes wrong, never
// read past its end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack/json_value.h"
#include "pack/sheet_map_reader.h"

namespace noxa::test {
namespace {

std::vector<std::string> FrameLines(const std::vector<pack::SheetRectangle>& frames) {
  std::vector<std::string> lines;
  for (const pack::SheetRectangle& f : frames) lines.push_back(f.image + " " + f.name + ": " + pack::RectangleText(f));
  return lines;
}

TEST(SheetMapJson, EachLayoutGivesItsFramesInTheSheetsOrder) {
  // clang-format off
  struct Case { const char* name; const char* map; std::vector<std::string> want; } cases[] = {
      {"noxa", R"({"image": "s.png", "frames": [{"name": "b", "x": 4, "y": 0, "width": 4, "height": 3},
                                                  {"x": 0, "y": 0, "width": 4, "height": 3}]})",
       {"s.png b: x 4, y 0, 4 x 3", "s.png at place 1: x 0, y 0, 4 x 3"}},
      // Keys are not the order: places are (top to bottom, then left to right).
      {"hash", R"({"frames": {"a": {"frame": {"x": 4, "y": 3, "w": 4, "h": 3}}, "c": {"frame": {"x": 0, "y": 3, "w": 4, "h": 3}},
                              "b": {"frame": {"x": 4, "y": 0, "w": 4, "h": 3}}}, "meta": {"image": "h.png"}})",
       {"h.png b: x 4, y 0, 4 x 3", "h.png c: x 0, y 3, 4 x 3", "h.png a: x 4, y 3, 4 x 3"}},
      {"array", R"({"frames": [{"filename": "w\u00e9\/00 \ud83d\ude00", "frame": {"x": 0, "y": 0, "w": 1e1, "h": 2}}],
                    "meta": {"image": "a.png"}})",
       {"a.png w\xC3\xA9/00 \xF0\x9F\x98\x80: x 0, y 0, 10 x 2"}},
      {"multi-atlas", R"({"textures": [{"image": "0.png", "frames": [{"filename": "f0", "frame": {"x": 0, "y": 0, "w": 1, "h": 1}}]},
                                       {"image": "1.png", "frames": [{"filename": "f1", "frame": {"x": 0, "y": 0, "w": 2, "h": 2}}]}]})",
       {"0.png f0: x 0, y 0, 1 x 1", "1.png f1: x 0, y 0, 2 x 2"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto frames = pack::ReadSheetMapText(c.map, error);
    ASSERT_TRUE(frames) << error;
    EXPECT_EQ(FrameLines(*frames), c.want);
  }
}

TEST(SheetMapJson, WhatIsNotAMapIsRefusedWithWhere) {
  // clang-format off
  struct Case { std::string map; const char* words; } cases[] = {
      {R"({"image": "s.png", "frames": [{"x": 0, "y": 0, "width": 1, "height": 1},]})", "not JSON (not a value at byte 72)"},
      {R"({"image": "s.png", "frames": [)", "not JSON (the text ends where a value should be at byte 30)"},
      {R"({"image": "s.png"} x)", "not JSON (text after the end of the document at byte 19)"},
      {R"({"image": "s.png\)", "not JSON (a string that does not end"},
      {R"({"image": "\q"})", "not JSON (an unknown escape in a string"},
      {R"({"image": "s.png", "frames": [{"x": 0.5, "y": 0, "width": 1, "height": 1}]})", "x, y, width and height of whole numbers from 0"},
      {R"({"image": "s.png", "frames": [{"x": -1, "y": 0, "width": 1, "height": 1}]})", "of whole numbers from 0"},
      {R"({"image": 7, "frames": []})", "names no \"image\" for its frames"},
      {R"({"image": "s.png", "frames": []})", "names no frames"},
      {R"([1, 2])", "not a sheet's JSON: not an object"},
      {std::string(100000, '['), "not JSON (nested too deep at byte 201)"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map.substr(0, 80));
    std::string error;
    EXPECT_FALSE(pack::ReadSheetMapText(c.map, error));
    EXPECT_NE(error.find(c.words), std::string::npos) << error;
  }
}

TEST(SheetMapJson, EveryPrefixOfAMapIsRefusedWithoutReadingPastIt) {
  const std::string map =
      R"({"frames": {"w/00": {"frame": {"x": 0, "y": 0, "w": 64, "h": 64}, "duration": 83}}, "meta": {"image": "s.png", "size": {"w": 64, "h": 64}}, "tags": [true, false, null, -1.5e-3, "\u0041"]})";
  std::string error;
  ASSERT_TRUE(pack::ReadSheetMapText(map, error)) << error;
  for (std::size_t size = 0; size < map.size(); ++size) {
    // A copy of exactly `size` bytes, so a read past it is the sanitizers' to see.
    const std::vector<char> prefix(map.begin(), map.begin() + std::ptrdiff_t(size));
    EXPECT_FALSE(pack::ParseJson(std::string_view(prefix.data(), prefix.size()), error)) << size;
  }
}

}  // namespace
}  // namespace noxa::test
