// noxatool run as a process on fixture files, its output compared with what
// the viewer itself writes.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <fstream>
#include <QProcess>

#include "export/tga_export.h"
#include "support/fakes.h"
#include "support/fixtures.h"
#include "tool/frame_selection.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_state.h"

namespace noxa::test {
namespace {

struct ToolRun {
  int exitCode = -1;
  QString out, err;
};

ToolRun RunTool(const QStringList& arguments) {
  QProcess process;
  process.start(NOXATOOL_PATH, arguments);
  process.waitForFinished(60000);
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

Palette RampPalette() {
  Palette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = std::uint8_t((i * 7) % 64);
  return palette;
}

// A coded frame: a repeat run, a literal run, then a repeat to the end.
FrameSpec CodedFrame(int width, int height) {
  const int pixels = width * height;
  FrameSpec frame{1, width, height, Words({3, 0xF800, 0xFFFE, 0x07E0, 0x001F})};
  const Bytes rest = Words({pixels - 5, 0x1234});
  frame.stream.insert(frame.stream.end(), rest.begin(), rest.end());
  return frame;
}

FrameSpec PairsFrame(int width, int height) {
  FrameSpec frame{0, width, height, {}};
  for (int done = 0, index = 1; done < width * height; done += 7, ++index) {
    frame.stream.push_back(std::uint8_t(std::min(7, width * height - done)));
    frame.stream.push_back(std::uint8_t(index));
  }
  return frame;
}

// What the viewer's Save all (or, for a TBF, Save one) writes for `path`.
void SaveWithTheViewer(const std::string& path, const std::filesystem::path& listPath, bool singlePicture) {
  ViewerState state;
  SetUpFakeDisplay(state, 24);
  FakeUserInterface ui;
  ui.openAnswers.push_back(ChooseFile(path));
  OnFileOpen(state, ui);
  if (singlePicture) {
    ui.saveAnswers.push_back(listPath.string());
    OnSaveOneTga(state, ui);
  } else {
    ui.saveAnswers.push_back(listPath.string());
    OnSaveAllTga(state, ui);
  }
}

TEST(Noxatool, ExportWritesTheViewersBytes) {
  TempFolder folder;
  const Palette palette = RampPalette();
  struct Case {
    std::string name;
    Bytes bytes;
  } cases[] = {
      {"pic.tbf", MakeTbf(CodedFrame(4, 3))},
      {"set.tgp", MakeTgp({RawFrame(3, 2), CodedFrame(5, 2), RawFrame(1, 1)})},
      {"walk.taf", MakeTaf(16, {CodedFrame(6, 1), RawFrame(2, 2)})},
      {"gem.taf", MakeTaf(19, {PairsFrame(5, 4), PairsFrame(3, 3)}, &palette)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write(c.name, c.bytes);
    const auto viewerFolder = folder.Path() / ("viewer-" + c.name);
    std::filesystem::create_directories(viewerFolder);
    const bool single = c.name.ends_with(".tbf");
    SaveWithTheViewer(path, viewerFolder / (single ? "picture.tga" : "list.txt"), single);

    const auto toolFolder = folder.Path() / ("tool-" + c.name);
    const ToolRun run = RunTool({"export", QString::fromStdString(path), "-o", QString::fromStdString(toolFolder)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto written = toolFolder / c.name;
    const std::string stem = c.name.substr(0, c.name.find('.'));
    if (single) {
      EXPECT_EQ(ReadAll(written / stem / "00.tga"), ReadAll(viewerFolder / "picture.tga"));
      continue;
    }
    EXPECT_EQ(ReadAll(written / "list.txt"), ReadAll(viewerFolder / "list.txt"));
    for (int i = 0; std::filesystem::exists(viewerFolder / stem / ("0" + std::to_string(i) + ".tga")); ++i) {
      const std::string frame = "0" + std::to_string(i) + ".tga";
      EXPECT_EQ(ReadAll(written / stem / frame), ReadAll(viewerFolder / stem / frame)) << frame;
    }
  }
}

TEST(Noxatool, PngHoldsTheTgaColours) {
  TempFolder folder;
  const std::string path = folder.Write("set.tgp", MakeTgp({CodedFrame(5, 3), RawFrame(4, 4)}));
  const auto out = folder.Path() / "out";
  ASSERT_EQ(RunTool({"export", QString::fromStdString(path), "-o", QString::fromStdString(out)}).exitCode, 0);
  ASSERT_EQ(RunTool({"export", "--format", "png", "--frames", "1", QString::fromStdString(path), "-o",
                     QString::fromStdString(out)})
                .exitCode,
            0);
  const Bytes tga = ReadAll(out / "set.tgp/set/01.tga");
  const QImage png(QString::fromStdString((out / "set.tgp/set/01.png").string()));
  ASSERT_EQ(png.size(), QSize(4, 4));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const std::size_t at = 18 + std::size_t(y * 4 + x) * 3;
      EXPECT_EQ(png.pixel(x, y), qRgb(tga[at + 2], tga[at + 1], tga[at])) << x << "," << y;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(out / "set.tgp/set/00.png")) << "--frames 1 picks frame 1 only";
}

TEST(Noxatool, FolderOfMixedAndDamagedFilesReportsEachDamagedFileOnce) {
  TempFolder folder;
  const auto games = folder.Path() / "games";
  std::filesystem::create_directories(games / "level1");
  Bytes truncated = MakeTgp({RawFrame(8, 8)});
  truncated.resize(40);  // the stream and the offset table are cut off
  std::ofstream(games / "readme.txt") << "not a picture";
  for (const auto& [name, bytes] : std::vector<std::pair<std::string, Bytes>>{
           {"level1/hero.tgp", MakeTgp({RawFrame(2, 2), RawFrame(3, 1)})},
           {"level1/broken.tgp", truncated},
           {"sky.tbf", MakeTbf(RawFrame(2, 1))},
           {"...tbf", MakeTbf(RawFrame(1, 1))}  // its name without extension is "..",
       }) {
    std::ofstream(games / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        std::streamsize(bytes.size()));
  }
  const auto out = folder.Path() / "out";
  const ToolRun run = RunTool({"export", QString::fromStdString(games), "-o", QString::fromStdString(out)});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(std::filesystem::exists(out / "level1/hero.tgp/hero/01.tga"));
  EXPECT_TRUE(std::filesystem::exists(out / "sky.tbf/sky/00.tga"));
  EXPECT_FALSE(std::filesystem::exists(out / "readme.txt"));
  EXPECT_EQ(run.err.count("broken.tgp"), 1) << run.err.toStdString();
  EXPECT_EQ(run.err.count("...tbf"), 1) << run.err.toStdString();
  EXPECT_EQ(run.err.count('\n'), 2) << run.err.toStdString();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
    const auto relative = entry.path().lexically_relative(folder.Path());
    const std::string top = relative.begin()->string();
    EXPECT_TRUE(top == "games" || top == "out") << "written outside the output folder: " << relative;
  }
}

TEST(Noxatool, InfoJsonDescribesTheFile) {
  TempFolder folder;
  const Bytes bytes = MakeTaf(16, {CodedFrame(6, 1), RawFrame(2, 2)});
  const std::string path = folder.Write("walk.taf", bytes);
  const ToolRun run = RunTool({"info", "--json", QString::fromStdString(path)});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonArray files = QJsonDocument::fromJson(run.out.toUtf8()).array();
  ASSERT_EQ(files.size(), 1);
  const QJsonObject file = files[0].toObject();
  EXPECT_EQ(file["container"].toString(), "TAF");
  EXPECT_EQ(file["video"].toInt(), 16);
  EXPECT_EQ(file["frameCount"].toInt(), 2);
  const QJsonArray frames = file["frames"].toArray();
  ASSERT_EQ(frames.size(), 2);
  EXPECT_EQ(frames[0].toObject()["pakFlag"].toInt(), 1);
  EXPECT_EQ(frames[0].toObject()["offset"].toInt(), 787 + 28);
  EXPECT_EQ(frames[0].toObject()["streamBytes"].toInt(), 14);
  EXPECT_EQ(frames[1].toObject()["width"].toInt(), 2);
  EXPECT_EQ(frames[1].toObject()["streamBytes"].toInt(), 8);
}

TEST(Noxatool, InfoNamesWhatIsWrong) {
  TempFolder folder;
  Bytes cut = MakeTaf(16, {RawFrame(4, 4)});
  cut.resize(cut.size() - 3);
  const Bytes overrun = MakeTbf({1, 2, 1, Words({5, 0x1111})});
  const ToolRun run = RunTool({"info", QString::fromStdString(folder.Write("cut.taf", cut)),
                               QString::fromStdString(folder.Write("over.tbf", overrun)),
                               QString::fromStdString(folder.Write("many.tgp", MakeTgp({}, 5000)))});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.contains("ends before the frame is full")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("a run passes the end of the frame")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("more than the file holds")) << run.out.toStdString();
}

TEST(Noxatool, UsageErrorsExitWithTwo) {
  for (const QStringList& arguments : {QStringList{}, QStringList{"paint"}, QStringList{"export", "x"},
                                       QStringList{"export", "x", "-o", "y", "--format", "gif"},
                                       QStringList{"info", "--bogus", "x"}}) {
    EXPECT_EQ(RunTool(arguments).exitCode, 2) << arguments.join(' ').toStdString();
  }
  EXPECT_EQ(RunTool({"export", "--help"}).exitCode, 0);
}

TEST(FrameSelection, ParsesListsAndRanges) {
  const auto selection = tool::FrameSelection::Parse("0-2,7");
  ASSERT_TRUE(selection);
  for (int frame : {0, 1, 2, 7}) EXPECT_TRUE(selection->Contains(frame)) << frame;
  for (int frame : {3, 6, 8}) EXPECT_FALSE(selection->Contains(frame)) << frame;
  for (const char* bad : {"", "a", "3-1", "1,", "-2", "1-2-3"}) EXPECT_FALSE(tool::FrameSelection::Parse(bad)) << bad;
}

}  // namespace
}  // namespace noxa::test
