// noxatool pack reading a sheet's map: every layout sheet writes, and a
// split sheet's multi-atlas, packs back into frames of the source's pixels;
// a map that names pixels its sheet does not have is refused.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <fstream>

#include "support/fixtures.h"
#include "support/sprite_streams.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

// The frames of `file` as export writes them in PNG, in frame order, in
// true colour (a paletted file's indexed PNG too).
std::vector<QImage> ExportedFrames(const fs::path& file, const fs::path& out) {
  const ToolRun run = RunTool({"export", Q(file), "-o", Q(out), "--format", "png"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  std::vector<fs::path> names;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (entry.path().extension() == ".png") names.push_back(entry.path());
  }
  std::sort(names.begin(), names.end());
  std::vector<QImage> frames;
  for (const fs::path& name : names) frames.push_back(QImage(Q(name)).convertToFormat(QImage::Format_ARGB32));
  return frames;
}

struct Source {
  const char* file;
  Bytes bytes;
};

// Frames of three sizes, so cells hold transparent margins, on a grid of
// two rows.
std::vector<Source> Sources() {
  const Palette palette = SpritePalette(11);
  return {
      {"walk.tgp", MakeTgp({{1, 6, 4, SpriteStream16(24, 1)},
                            {0, 3, 2, SpriteRaw16(6, 2)},
                            {1, 5, 5, SpriteStream16(25, 3)},
                            {1, 4, 4, SpriteStream16(16, 4)}})},
      {"gem.taf", MakeTaf(19,
                          {{1, 6, 4, SpriteStream8(24, 6)},
                           {1, 5, 5, SpriteStream8(25, 7)},
                           {1, 2, 3, SpriteStream8(6, 8)},
                           {1, 4, 4, SpriteStream8(16, 9)}},
                          &palette)},
  };
}

TEST(SheetPack, EveryLayoutPacksBackTheSourcesPixels) {
  struct Layout {
    const char* name;
    const char* sheet;  // the sheet's name; its map is the same with .json
    QStringList options;
  } layouts[] = {
      {"noxa", "s.png", {"--json-format", "noxa"}},
      {"hash", "s.png", {"--json-format", "hash", "--columns", "3"}},
      {"array", "s.png", {"--json-format", "array"}},
      {"aseprite", "s.png", {"--json-format", "aseprite", "--padding", "2"}},
      {"split", "s.png", {"--json-format", "hash", "--max-size", "8"}},
      {"webp", "s.webp", {"--json-format", "array"}},
  };
  for (const Source& source : Sources()) {
    for (const Layout& layout : layouts) {
      SCOPED_TRACE(std::string(source.file) + ", " + layout.name);
      TempFolder folder;
      const fs::path file = folder.Write(source.file, source.bytes);
      const fs::path sheet = folder.Path() / "sheet" / layout.sheet;
      const ToolRun drawn = RunTool(QStringList{"sheet", Q(file), "-o", Q(sheet)} + layout.options);
      ASSERT_EQ(drawn.exitCode, 0) << drawn.err.toStdString();
      if (std::string(layout.name) == "split") {
        ASSERT_TRUE(fs::exists(folder.Path() / "sheet" / "s-3.png")) << "one cell of 6 x 5 a sheet";
      }

      const fs::path packed = folder.Path() / (std::string("packed") + file.extension().string());
      const ToolRun run =
          RunTool({"pack", Q(fs::path(sheet).replace_extension(".json")), "--like", Q(file), "-o", Q(packed)});
      ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
      EXPECT_TRUE(run.out.contains("(--like)")) << run.out.toStdString();
      EXPECT_TRUE(run.out.contains("4 frames") && run.out.contains("0 pixels changed")) << run.out.toStdString();
      const std::vector<QImage> want = ExportedFrames(file, folder.Path() / "want");
      ASSERT_EQ(want.size(), 4u);
      EXPECT_EQ(ExportedFrames(packed, folder.Path() / "got"), want);
    }
  }
}

// --like gives the container and VIDEO an output name without .tgp or .taf
// cannot, and the palette: the packed TAF is the source's, byte for byte.
TEST(SheetPack, LikeGivesTheSourcesContainerVideoAndPalette) {
  const Source source = Sources()[1];
  TempFolder folder;
  const fs::path file = folder.Write(source.file, source.bytes);
  ASSERT_EQ(RunTool({"export", Q(file), "-o", Q(folder.Path() / "first")}).exitCode, 0);
  const fs::path first = folder.Path() / "first.taf";
  ASSERT_EQ(RunTool({"pack", Q(folder.Path() / "first" / source.file), "-o", Q(first)}).exitCode, 0);
  ASSERT_EQ(RunTool({"sheet", Q(first), "-o", Q(folder.Path() / "s.png")}).exitCode, 0);
  const ToolRun run =
      RunTool({"pack", Q(folder.Path() / "s.json"), "--like", Q(first), "-o", Q(folder.Path() / "again")});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("TAF, VIDEO 19")) << run.out.toStdString();
  EXPECT_EQ(ReadAll(folder.Path() / "again"), ReadAll(first));
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Keys name no order in JSON: the hash layout's frames follow their places
// on the sheet (rows top to bottom, each left to right), whatever the names.
// A fully transparent pixel takes --transparent's colour, as in a picture.
TEST(SheetPack, HashFramesFollowTheirPlacesOnTheSheet) {
  TempFolder folder;
  QImage sheet(2, 2, QImage::Format_ARGB32);
  sheet.setPixel(0, 0, qRgb(255, 0, 0));
  sheet.setPixel(1, 0, qRgb(0, 0, 255));
  sheet.setPixel(0, 1, qRgb(0, 255, 0));
  sheet.setPixel(1, 1, qRgba(0, 0, 0, 0));
  ASSERT_TRUE(sheet.save(Q(folder.Path() / "s.png")));
  const auto at = [](int x, int y) {
    return "{\"frame\": {\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + ", \"w\": 1, \"h\": 1}}";
  };
  WriteText(folder.Path() / "s.json", "{\"frames\": {\"a/10\": " + at(1, 1) + ", \"a/2\": " + at(0, 1) + ", \"b/1\": " +
                                          at(1, 0) + ", \"z/0\": " + at(0, 0) + "}, \"meta\": {\"image\": \"s.png\"}}");
  const fs::path packed = folder.Path() / "p.tgp";
  const ToolRun run = RunTool({"pack", Q(folder.Path() / "s.json"), "-o", Q(packed), "--transparent", "white"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const std::vector<QImage> frames = ExportedFrames(packed, folder.Path() / "out");
  ASSERT_EQ(frames.size(), 4u);
  const QRgb want[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 255, 255)};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(frames[i].pixel(0, 0), want[i]) << "frame " << i;
}

// A 4 x 3 sheet, one pixel fully transparent; each map names one rectangle
// it does not hold, or is no sheet's map, or --like names no container, or
// the transparent pixel is left without a colour. Nothing is written.
TEST(SheetPack, MapsNamingPixelsTheSheetLacksAreRefused) {
  TempFolder folder;
  QImage sheet(4, 3, QImage::Format_ARGB32);
  sheet.fill(qRgb(255, 0, 0));
  sheet.setPixel(3, 2, qRgba(0, 0, 0, 0));
  ASSERT_TRUE(sheet.save(Q(folder.Path() / "s.png")));
  const std::string inside = R"({"x": 0, "y": 0, "width": 3, "height": 3})";  // all but the transparent pixel
  // clang-format off
  struct Case {
    const char* name;
    std::string map;
    QStringList options;
    std::vector<const char*> wantSaid;
  } cases[] = {
      {"noxa, too far right",
       R"({"image": "s.png", "frames": [)" + inside + R"(, {"name": "w/01", "x": 1, "y": 0, "width": 4, "height": 3}]})",
       {},
       {"frame \"w/01\"", "x 1, y 0, 4 x 3", "lies outside s.png, which is 4 x 3"}},
      {"hash, too far down",
       R"({"frames": {"w/00": {"frame": {"x": 0, "y": 2, "w": 1, "h": 2}}}, "meta": {"image": "s.png"}})",
       {},
       {"frame \"w/00\"", "x 0, y 2, 1 x 2", "lies outside s.png"}},
      {"multi-atlas, a second sheet",
       R"({"textures": [{"image": "s.png", "frames": [{"filename": "w/00", "frame": {"x": 0, "y": 0, "w": 3, "h": 3}}]},
                        {"image": "s.png", "frames": [{"filename": "w/01", "frame": {"x": 3, "y": 0, "w": 2, "h": 1}}]}]})",
       {},
       {"frame \"w/01\"", "lies outside s.png"}},
      {"a negative place",
       R"({"image": "s.png", "frames": [{"x": -1, "y": 0, "width": 1, "height": 1}]})",
       {},
       {"x, y, width and height of whole numbers"}},
      {"another picture", R"({"image": "gone.png", "frames": [)" + inside + "]}", {}, {"gone.png"}},
      {"a transparent pixel, no --transparent",
       R"({"image": "s.png", "frames": [{"x": 0, "y": 0, "width": 4, "height": 3}]})",
       {},
       {"frame \"at place 0\"", "1 fully transparent pixel", "--transparent"}},
      {"no frames", R"({"image": "s.png", "frames": []})", {}, {"names no frames"}},
      {"not a map", R"({"image": "s.png"})", {}, {"neither \"frames\" nor \"textures\""}},
      {"--like no container",
       R"({"image": "s.png", "frames": [)" + inside + "]}",
       {"--like", Q(folder.Path() / "s.png")},
       {"--like", "not a TBF, TGP or TAF file"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(folder.Path() / "map.json", c.map);
    const fs::path out = folder.Path() / "out.tgp";
    const ToolRun run = RunTool(QStringList{"pack", Q(folder.Path() / "map.json"), "-o", Q(out)} + c.options);
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    for (const char* said : c.wantSaid) EXPECT_TRUE(run.err.contains(said)) << said << "\n" << run.err.toStdString();
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
}  // namespace noxa::test
