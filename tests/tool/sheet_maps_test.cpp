// noxatool sheet's maps read back as an engine reads each layout: every
// frame's rectangle and duration, and the animations the layout has a place
// for; several sheets past --max-size, and the sheet itself as WebP.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <functional>
#include <map>

#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

// Failing to open is only an EXPECT; unreadable or non-JSON text gives an empty object, so later
// checks fail on its fields.
QJsonObject ReadJson(const fs::path& path) {
  QFile file(Q(path));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  return QJsonDocument::fromJson(file.readAll()).object();
}

// The packer layouts give rectangles as x, y, w and h.
QRect RectOf(const QJsonObject& frame) {
  return {frame["x"].toInt(), frame["y"].toInt(), frame["w"].toInt(), frame["h"].toInt()};
}

struct MapFrame {
  QString name;
  QRect rect;
  int duration = 0;
};
using Animations = std::map<QString, QStringList>;  // name: its frames' names

// Frames 1 to 4 of five on the sheet, so places (0-3) and indices (1-4)
// differ; "mid" is places 1 and 2.
TEST(SheetMaps, EveryLayoutGivesRectanglesDurationsAndItsAnimations) {
  TempFolder folder;
  // Five frames of different sizes; --frames 1-4 takes the last four.
  const std::string file =
      folder.Write("set.tgp", MakeTgp({RawFrame(2, 2), RawFrame(3, 2, 0x2000), RawFrame(1, 4, 0x3000),
                                       RawFrame(4, 1, 0x4000), RawFrame(2, 3, 0x5000)}));
  // Names keep the frames' own numbers, 01 to 04. The Aseprite layout names frames by place
  // instead, 0 to 3.
  const QStringList names{"set/01", "set/02", "set/03", "set/04"};
  const QStringList namesOnAseprite{"0", "1", "2", "3"};
  // Tags give inclusive places. mid with from 1 and to 2 takes frames.mid(1, 2), which is set/02
  // and set/03.
  const auto byPlaces = [](const QJsonArray& tags, const QStringList& frames) {
    Animations animations;
    for (const auto tag : tags) {
      const QJsonObject t = tag.toObject();
      animations[t["name"].toString()] = frames.mid(t["from"].toInt(), t["to"].toInt() - t["from"].toInt() + 1);
    }
    return animations;
  };
  const auto packerFrame = [](const QString& name, const QJsonObject& f) {
    return MapFrame{name, RectOf(f["frame"].toObject()), f["duration"].toInt()};
  };
  // Each case reads back one layout's frames and animations as that layout lays them out.
  struct Case {
    const char* layout;
    std::function<std::vector<MapFrame>(const QJsonObject&)> frames;
    std::function<Animations(const QJsonObject&)> animations;
    QStringList wantNames;
    bool hasAnimations;
  } cases[] = {
      {"noxa",
       [](const QJsonObject& map) {
         std::vector<MapFrame> frames;
         for (const auto f : map["frames"].toArray()) {
           const QJsonObject o = f.toObject();
           frames.push_back({o["name"].toString(),
                             {o["x"].toInt(), o["y"].toInt(), o["width"].toInt(), o["height"].toInt()},
                             o["duration"].toInt()});
         }
         return frames;
       },
       [&](const QJsonObject& map) { return byPlaces(map["animations"].toArray(), names); }, names, true},
      {"hash",
       [&](const QJsonObject& map) {
         std::vector<MapFrame> frames;
         const QJsonObject all = map["frames"].toObject();
         // QJsonObject keys come sorted, and set/01 to set/04 sort in place order, so frames line
         // up with the other layouts'.
         for (const QString& name : all.keys()) frames.push_back(packerFrame(name, all[name].toObject()));
         return frames;
       },
       [](const QJsonObject& map) {
         Animations animations;
         const QJsonObject all = map["animations"].toObject();
         for (const QString& name : all.keys()) animations[name] = all[name].toVariant().toStringList();
         return animations;
       },
       names, true},
      {"array",
       [&](const QJsonObject& map) {
         std::vector<MapFrame> frames;
         for (const auto f : map["frames"].toArray()) {
           frames.push_back(packerFrame(f.toObject()["filename"].toString(), f.toObject()));
         }
         return frames;
       },
       [](const QJsonObject&) { return Animations{}; }, names, false},
      {"aseprite",
       [&](const QJsonObject& map) {
         std::vector<MapFrame> frames;
         for (const auto f : map["frames"].toArray()) {
           frames.push_back(packerFrame(f.toObject()["filename"].toString(), f.toObject()));
         }
         return frames;
       },
       [&](const QJsonObject& map) { return byPlaces(map["meta"]["frameTags"].toArray(), namesOnAseprite); },
       namesOnAseprite, true},
  };
  // Filled from the first layout's frames; every later layout's rectangles must match them place
  // by place.
  std::vector<QRect> noxaRects;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const fs::path sheet = folder.Path() / (std::string(c.layout) + ".png");
    // --fps 8 gives each frame 1000 / 8 = 125 ms, and --tag mid=1-2 adds the second animation
    // beside the set's own.
    const ToolRun run = RunTool({"sheet", QString::fromStdString(file), "-o", Q(sheet), "--frames", "1-4", "--columns",
                                 "2", "--json-format", c.layout, "--fps", "8", "--tag", "mid=1-2"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The map sits beside the sheet, with the sheet's name and .json.
    const QJsonObject map = ReadJson(fs::path(sheet).replace_extension(".json"));
    const std::vector<MapFrame> frames = c.frames(map);
    ASSERT_EQ(frames.size(), 4u);
    QStringList got;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      got << frames[i].name;
      EXPECT_EQ(frames[i].duration, 125) << "1000 / 8";
      if (noxaRects.size() < 4) {
        noxaRects.push_back(frames[i].rect);
      } else {
        EXPECT_EQ(frames[i].rect, noxaRects[i]) << "frame at place " << i;
      }
    }
    EXPECT_EQ(got, c.wantNames);
    const QStringList want = c.wantNames;
    // Layouts with animations hold the set's, covering all four frames, and mid; the array layout
    // holds none.
    EXPECT_EQ(c.animations(map), c.hasAnimations ? (Animations{{"set", want}, {"mid", want.mid(1, 2)}}) : Animations{});
  }
  // The widest of frames 1 to 4 is 4 pixels (4 x 1), so the second column starts at x 4, and frame
  // 2 is 1 x 4.
  EXPECT_EQ(noxaRects[1], QRect(4, 0, 1, 4)) << "frame 2 in the second column of cells 4 wide";
}

// Cells of 4 x 3 in at most 8 x 8 pixels: four a sheet, so five frames take
// two, each with its own map, and Phaser's multi-atlas map of both.
TEST(SheetMaps, MaxSizeSplitsIntoSheetsWithAMultiAtlas) {
  TempFolder folder;
  std::vector<FrameRecipe> frames;
  // Each frame has its own fill, so the sheets differ in content.
  for (int i = 0; i < 5; ++i) frames.push_back(RawFrame(4, 3, 0x1000 * (i + 1)));
  const std::string file = folder.Write("set.tgp", MakeTgp(frames));
  const ToolRun run = RunTool({"sheet", QString::fromStdString(file), "-o", Q(folder.Path() / "s.png"), "--json-format",
                               "array", "--max-size", "8", "--fps", "10"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // When the frames are split, only numbered sheets are written, s-0.png and s-1.png.
  EXPECT_FALSE(fs::exists(folder.Path() / "s.png"));
  const QJsonArray textures = ReadJson(folder.Path() / "s.json")["textures"].toArray();
  ASSERT_EQ(textures.size(), 2);
  QStringList names;
  for (int t = 0; t < 2; ++t) {
    const QJsonObject texture = textures[t].toObject();
    const QString image = QString("s-%1.png").arg(t);
    EXPECT_EQ(texture["image"].toString(), image);
    const QImage sheet(Q(folder.Path() / image.toStdString()));
    EXPECT_LE(std::max(sheet.width(), sheet.height()), 8);
    EXPECT_EQ(QSize(texture["size"]["w"].toInt(), texture["size"]["h"].toInt()), sheet.size());
    const QJsonArray own = ReadJson(folder.Path() / QString("s-%1.json").arg(t).toStdString())["frames"].toArray();
    // The multi-atlas repeats each sheet's own frames exactly.
    EXPECT_EQ(own, texture["frames"].toArray()) << "each sheet's own map lists its frames alike";
    for (const auto entry : texture["frames"].toArray()) {
      const QJsonObject f = entry.toObject();
      names << f["filename"].toString();
      EXPECT_TRUE(sheet.rect().contains(RectOf(f["frame"].toObject()))) << f["filename"].toString().toStdString();
      // 1000 / 10 fps gives 100 ms.
      EXPECT_EQ(f["duration"].toInt(), 100);
    }
  }
  // Names run in frame order across both sheets.
  EXPECT_EQ(names, (QStringList{"set/00", "set/01", "set/02", "set/03", "set/04"}));
}

// The sheets of a split are encoded side by side but taken in their order:
// every file, maps and multi-atlas included, is the same whatever --jobs, in
// both image formats.
TEST(SheetMaps, SplitSheetsAreTheSameWhateverTheJobs) {
  TempFolder folder;
  std::vector<FrameRecipe> frames;
  // Widths cycle 4, 5, 6 and each frame gets its own fill, so the sheets differ.
  for (int i = 0; i < 13; ++i) frames.push_back(RawFrame(4 + i % 3, 3, 0x0800 * (i + 1)));
  const std::string file = folder.Write("set.tgp", MakeTgp(frames));
  for (const char* extension : {".png", ".webp"}) {
    SCOPED_TRACE(extension);
    // For each run, every file written is stored by name with its bytes.
    std::map<std::string, Bytes> made[2];
    const char* jobs[2] = {"1", "3"};
    for (int run = 0; run < 2; ++run) {
      const fs::path out = folder.Path() / (std::string("jobs") + jobs[run] + extension);
      fs::create_directories(out);
      const ToolRun sheet = RunTool({"sheet", QString::fromStdString(file), "-o",
                                     Q(out / (std::string("s") + extension)), "--max-size", "6", "--jobs", jobs[run]});
      ASSERT_EQ(sheet.exitCode, 0) << sheet.err.toStdString();
      // Collects everything the run wrote in its folder, maps included.
      for (const auto& entry : fs::directory_iterator(out)) made[run][entry.path().filename()] = ReadAll(entry.path());
    }
    // At least 4 sheets and their 4 maps, plus the multi-atlas: 9 files.
    EXPECT_GE(made[0].size(), 2u * 4 + 1) << "four sheets or more, each with its map, and the multi-atlas";
    // The one-job and three-job runs must give the same names and the same bytes.
    EXPECT_EQ(made[1], made[0]);
  }
}

// A sheet wider than graphics cards commonly load is still written, with a
// warning naming the option that splits it; WebP is lossless, without Qt's
// plugin.
TEST(SheetMaps, LargeSheetWarnsAndWebpIsLossless) {
  TempFolder folder;
  // A single frame 4097 pixels wide makes the whole sheet that wide.
  const std::string file = folder.Write("wide.tgp", MakeTgp({RawFrame(4097, 1)}));
  const ToolRun wide = RunTool({"sheet", QString::fromStdString(file), "-o", Q(folder.Path() / "wide.png")});
  EXPECT_EQ(wide.exitCode, 0) << wide.err.toStdString();
  // The warning names the size and the --max-size option, yet the sheet is still written.
  EXPECT_TRUE(wide.err.contains("4097 x 1") && wide.err.contains("--max-size")) << wide.err.toStdString();
  EXPECT_EQ(QImage(Q(folder.Path() / "wide.png")).width(), 4097);

  // The map beside it names the other picture: replaced, as asked.
  const ToolRun webp =
      RunTool({"sheet", QString::fromStdString(file), "-o", Q(folder.Path() / "wide.webp"), "--overwrite"});
  ASSERT_EQ(webp.exitCode, 0) << webp.err.toStdString();
  const Bytes bytes = ReadAll(folder.Path() / "wide.webp");
  ASSERT_GT(bytes.size(), 16u);
  // Bytes 8 to 11 of a WebP are "WEBP" and 12 to 15 name the first chunk; "VP8L" is the lossless
  // bitstream.
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WEBPVP8L") << "the lossless coding";
  // The rewritten map now names the WebP.
  EXPECT_EQ(ReadJson(folder.Path() / "wide.json")["image"].toString(), "wide.webp");
}

}  // namespace
}  // namespace noxa::test
