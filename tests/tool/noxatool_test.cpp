// noxatool run as a process on fixture files, its output compared with what
// the viewer itself writes.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <fstream>

#include "support/fakes.h"
#include "support/fixtures.h"
#include "tga_saves/tga_export.h"
#include "tool/subcommand_table.h"
#include "tool/tool_run.h"
#include "tool_options/frame_selection.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_state.h"

namespace noxa::test {
namespace {

// Each entry i gets (i * 7) % 64, so every value stays in 0..63; entry 10, for example, is 70 % 64
// = 6.
Palette RampPalette() {
  Palette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = std::uint8_t((i * 7) % 64);
  return palette;
}

// A coded frame: a repeat run, a literal run, then a repeat to the end.
FrameRecipe CodedFrame(int width, int height) {
  // The five words before the closing pair cover the first five pixels, so the closing count is
  // pixels - 5. Every caller passes at least six pixels, so that count stays positive.
  const int pixels = width * height;
  // The leading 1 is the field that info reports as pakFlag. InfoJsonDescribesTheFile expects 1
  // for this frame.
  FrameRecipe frame{1, width, height, Words({3, 0xF800, 0xFFFE, 0x07E0, 0x001F})};
  // For CodedFrame(6, 1) the closing count is 1. The whole stream is then seven 16-bit words, or
  // 14 bytes, which is the streamBytes the info test expects.
  const Bytes rest = Words({pixels - 5, 0x1234});
  frame.stream.insert(frame.stream.end(), rest.begin(), rest.end());
  return frame;
}

// Builds the stream as byte pairs. The first byte of each pair is min(7, pixels left) and the
// second is a running value starting at 1.
FrameRecipe PairsFrame(int width, int height) {
  FrameRecipe frame{0, width, height, {}};
  // For 5x4 this gives (7,1), (7,2), (6,3): six bytes. For 3x3 it gives (7,1), (2,2).
  for (int done = 0, index = 1; done < width * height; done += 7, ++index) {
    frame.stream.push_back(std::uint8_t(std::min(7, width * height - done)));
    frame.stream.push_back(std::uint8_t(index));
  }
  return frame;
}

// What the viewer's Save all (or, for a TBF, Save one) writes for `path`.
void SaveWithTheViewer(const std::string& path, const std::filesystem::path& listPath, bool singlePicture) {
  // The fake display and its answer queues let the viewer's own commands run without a window.
  ViewerState state;
  SetUpFakeDisplay(state, 24);
  FakeUserInterface ui;
  // Answers are queued before the command that asks for them. OnFileOpen takes this one as its
  // chosen file.
  ui.openAnswers.push_back(ChooseFile(path));
  OnFileOpen(state, ui);
  // Both branches queue the same save path. A TBF goes through Save one, which writes one picture
  // at that path; the other containers write the list file there.
  if (singlePicture) {
    ui.saveAnswers.push_back(listPath.string());
    OnSaveOneTga(state, ui);
  } else {
    ui.saveAnswers.push_back(listPath.string());
    OnSaveAllTga(state, ui);
  }
}

// Runs the viewer and the tool on the same input file and requires byte-equal output, for one case
// of each container, including a palette TAF.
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
    // The viewer and the tool each get a folder per case, so no case can read another case's
    // output.
    const auto viewerFolder = folder.Path() / ("viewer-" + c.name);
    std::filesystem::create_directories(viewerFolder);
    // A TBF is saved as one picture, picture.tga; the other containers are saved as a list file
    // with a frame folder beside it.
    const bool single = c.name.ends_with(".tbf");
    SaveWithTheViewer(path, viewerFolder / (single ? "picture.tga" : "list.txt"), single);

    const auto toolFolder = folder.Path() / ("tool-" + c.name);
    const ToolRun run = RunTool({"export", QString::fromStdString(path), "-o", QString::fromStdString(toolFolder)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The tool writes under OUTDIR/<input file name>/, with the frames in a folder named by the
    // stem.
    const auto written = toolFolder / c.name;
    // The stem is everything before the first dot, so "walk.taf" gives "walk".
    const std::string stem = c.name.substr(0, c.name.find('.'));
    if (single) {
      // The tool's only frame of a TBF, 00.tga, must equal the picture the viewer saved.
      EXPECT_EQ(ReadAll(written / stem / "00.tga"), ReadAll(viewerFolder / "picture.tga"));
      continue;
    }
    EXPECT_EQ(ReadAll(written / "list.txt"), ReadAll(viewerFolder / "list.txt"));
    // Walks the viewer's frames 00.tga, 01.tga and so on until the first missing name. The "0"
    // prefix gives two-digit names only below 10, and each case here has at most three frames.
    for (int i = 0; std::filesystem::exists(viewerFolder / stem / ("0" + std::to_string(i) + ".tga")); ++i) {
      const std::string frame = "0" + std::to_string(i) + ".tga";
      EXPECT_EQ(ReadAll(written / stem / frame), ReadAll(viewerFolder / stem / frame)) << frame;
    }
  }
}

// PNG is in true colour (each field repeats its top bits), TGA keeps the
// viewer's widening; pack takes either back to the file's words, and counts
// only a colour that neither widening gives.
TEST(Noxatool, PngIsTrueColourAndBothWideningsPackBack) {
  // clang-format off
  struct Colour {
    // The 16-bit word as stored in the file.
    std::uint16_t word;
    // The PNG pixel expected for the word. For 0x1234, red 2 widens to (2 << 3) | (2 >> 2) = 16,
    // green 17 to (17 << 2) | (17 >> 4) = 69, and blue 20 to (20 << 3) | (20 >> 2) = 165.
    QRgb png;
  } colours[] = {
      {0x0000, qRgb(0, 0, 0)},     {0xFFFF, qRgb(255, 255, 255)}, {0xF81F, qRgb(255, 0, 255)},
      {0x07E0, qRgb(0, 255, 0)},   {0x1234, qRgb(16, 69, 165)},   {0x8410, qRgb(132, 130, 132)},
      {0x0821, qRgb(8, 4, 8)},     {0x7BEF, qRgb(123, 125, 123)},
  };
  // clang-format on
  Bytes words;
  // Words are stored low byte first, so 0x1234 becomes 0x34, 0x12.
  for (const Colour& c : colours) words.insert(words.end(), {std::uint8_t(c.word), std::uint8_t(c.word >> 8)});
  TempFolder folder;
  const int count = int(std::size(colours));
  // One frame, `count` pixels wide and one pixel high, with first field 0 and the words themselves
  // as its stream. Pixel x therefore shows colours[x].
  const QString path = QString::fromStdString(folder.Write("set.tgp", MakeTgp({{0, count, 1, words}})));
  const auto tga = folder.Path() / "tga", png = folder.Path() / "png";
  // The default export writes TGA; the second export asks for PNG.
  ASSERT_EQ(RunTool({"export", path, "-o", QString::fromStdString(tga.string())}).exitCode, 0);
  ASSERT_EQ(RunTool({"export", "--format", "png", path, "-o", QString::fromStdString(png.string())}).exitCode, 0);
  const QImage picture(QString::fromStdString((png / "set.tgp/set/00.png").string()));
  ASSERT_EQ(picture.size(), QSize(count, 1));
  for (int x = 0; x < count; ++x) {
    EXPECT_EQ(picture.pixel(x, 0), colours[x].png) << "word " << std::hex << colours[x].word;
  }
  // The TGA export is the reference that every re-export below must match byte for byte.
  const Bytes viewers = ReadAll(tga / "set.tgp/set/00.tga");
  // Packs each export from its own list.txt. Reporting "0 pixels changed" and re-exporting to the
  // same TGA bytes shows that both widenings lead back to the original words.
  for (const auto& exported : {tga, png}) {
    SCOPED_TRACE(exported.string());
    const QString packed = QString::fromStdString((exported / "re.tgp").string());
    const ToolRun pack =
        RunTool({"pack", QString::fromStdString((exported / "set.tgp/list.txt").string()), "-o", packed});
    ASSERT_EQ(pack.exitCode, 0) << pack.err.toStdString();
    EXPECT_TRUE(pack.out.contains("0 pixels changed")) << pack.out.toStdString();
    const auto again = exported / "again";
    ASSERT_EQ(RunTool({"export", packed, "-o", QString::fromStdString(again.string())}).exitCode, 0);
    EXPECT_EQ(ReadAll(again / "re.tgp/re/00.tga"), viewers);
  }

  // Two pixels hit a widening exactly and two hit neither, so pack must count exactly 2 changed
  // pixels.
  QImage near(4, 1, QImage::Format_RGB32);
  near.setPixel(0, 0, qRgb(255, 0, 255));    // true colour of 0xF81F
  near.setPixel(1, 0, qRgb(255, 3, 255));    // the viewer's widening of 0xF81F
  near.setPixel(2, 0, qRgb(1, 0, 0));        // neither: black is 0 or 7 in red
  near.setPixel(3, 0, qRgb(132, 131, 132));  // neither: 0x8410's green is 130 or 128
  const QString nearPath = QString::fromStdString((folder.Path() / "near.png").string());
  ASSERT_TRUE(near.save(nearPath));
  // Pack also takes a single picture file, here with a .tbf output.
  const ToolRun pack = RunTool({"pack", nearPath, "-o", QString::fromStdString((folder.Path() / "near.tbf").string())});
  ASSERT_EQ(pack.exitCode, 0) << pack.err.toStdString();
  EXPECT_TRUE(pack.out.contains("2 pixels changed")) << pack.out.toStdString();
}

// A folder holding good files, a damaged file, a file with a strange name and an unrelated file.
// The good files are still exported, the damaged files are each reported once, and nothing is
// written outside the two folders.
TEST(Noxatool, FolderOfMixedAndDamagedFilesReportsEachDamagedFileOnce) {
  TempFolder folder;
  const auto games = folder.Path() / "games";
  std::filesystem::create_directories(games / "level1");
  Bytes truncated = MakeTgp({RawFrame(8, 8)});
  truncated.resize(40);  // the stream and the offset table are cut off
  // Not one of the tool's extensions, so it must be neither exported nor reported.
  std::ofstream(games / "readme.txt") << "not a picture";
  for (const auto& [name, bytes] : std::vector<std::pair<std::string, Bytes>>{
           {"level1/hero.tgp", MakeTgp({RawFrame(2, 2), RawFrame(3, 1)})},
           {"level1/broken.tgp", truncated},
           {"sky.tbf", MakeTbf(RawFrame(2, 1))},
           {"...tbf", MakeTbf(RawFrame(1, 1))}  // its name without extension is "..",
       }) {
    // Written in binary mode, so the bytes reach disk unchanged on every platform.
    std::ofstream(games / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  const auto out = folder.Path() / "out";
  const ToolRun run = RunTool({"export", QString::fromStdString(games), "-o", QString::fromStdString(out)});
  // Exit code 1 marks that some inputs failed, even though the others were exported.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(std::filesystem::exists(out / "level1/hero.tgp/hero/01.tga"));
  EXPECT_TRUE(std::filesystem::exists(out / "sky.tbf/sky/00.tga"));
  EXPECT_FALSE(std::filesystem::exists(out / "readme.txt"));
  // Each damaged file is named once. Standard error holding exactly two lines means nothing else
  // was reported there.
  EXPECT_EQ(run.err.count("broken.tgp"), 1) << run.err.toStdString();
  EXPECT_EQ(run.err.count("...tbf"), 1) << run.err.toStdString();
  EXPECT_EQ(run.err.count('\n'), 2) << run.err.toStdString();
  // Walks everything under the temporary folder. A file whose stem is ".." must not lead the tool
  // to write above out/.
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
  // The JSON output is an array with one object per input file.
  const QJsonArray files = QJsonDocument::fromJson(run.out.toUtf8()).array();
  ASSERT_EQ(files.size(), 1);
  const QJsonObject file = files[0].toObject();
  EXPECT_EQ(file["container"].toString(), "TAF");
  EXPECT_EQ(file["video"].toInt(), 16);
  EXPECT_EQ(file["frameCount"].toInt(), 2);
  const QJsonArray frames = file["frames"].toArray();
  ASSERT_EQ(frames.size(), 2);
  EXPECT_EQ(frames[0].toObject()["pakFlag"].toInt(), 1);
  // 787 bytes of header and palette, as InfoNamesWhatIsWrong counts, then 28 more bytes come
  // before the first frame's stream.
  EXPECT_EQ(frames[0].toObject()["offset"].toInt(), 787 + 28);
  EXPECT_EQ(frames[0].toObject()["streamBytes"].toInt(), 14);
  EXPECT_EQ(frames[1].toObject()["width"].toInt(), 2);
  // RawFrame(2, 2) holds four pixels of two bytes each, so its stream is 8 bytes.
  EXPECT_EQ(frames[1].toObject()["streamBytes"].toInt(), 8);
}

TEST(Noxatool, InfoNamesWhatIsWrong) {
  TempFolder folder;
  Bytes cut = MakeTaf(16, {RawFrame(4, 4)});
  // Cutting three bytes off the end leaves the frame's stream short. The comment below traces
  // where that leaves the file.
  cut.resize(cut.size() - 3);
  // A coded 2x1 frame whose first run has a count of 5, more than the frame's two pixels.
  const Bytes overrun = MakeTbf({1, 2, 1, Words({5, 0x1111})});
  const ToolRun run = RunTool({"info", QString::fromStdString(folder.Write("cut.taf", cut)),
                               QString::fromStdString(folder.Write("over.tbf", overrun)),
                               QString::fromStdString(folder.Write("many.tgp", MakeTgp({}, 5000)))});
  // Problems in the files give exit code 1, not the usage code 2.
  EXPECT_EQ(run.exitCode, 1);
  // 787 bytes of header and palette, a record of 14, 29 of the 32 stream bytes: 14 whole words.
  EXPECT_TRUE(run.out.contains("problem: the file ends at byte 830; the last 2 pixels are black"))
      << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("a run passes the end of the frame")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("more than the file holds")) << run.out.toStdString();
}

// Next-record offsets before the file's start: the chain reads on from after
// each such record, so every frame is found, and info names each offset.
TEST(Noxatool, InfoReadsAChainOnPastOffsetsBeforeTheStart) {
  TempFolder folder;
  // Three frames of widths 2, 3 and 4, so each frame found can be checked by its width.
  Bytes bytes = MakeTaf(16, {RawFrame(2, 1), RawFrame(3, 1), RawFrame(4, 1)});
  // Frames 0 and 1 both point to -5. The reader must go on to the record that follows each of
  // them, rather than loop or stop.
  SetTafNextRecord(bytes, 0, -5);
  SetTafNextRecord(bytes, 1, -5);
  const ToolRun run = RunTool({"info", "--json", QString::fromStdString(folder.Write("back.taf", bytes))});
  // The negative offsets are still reported, so the exit code is 1 even though every frame is
  // read.
  EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
  const QJsonObject file = QJsonDocument::fromJson(run.out.toUtf8()).array()[0].toObject();
  EXPECT_TRUE(file["problems"].toArray().isEmpty()) << "no loop: each record is read once";
  const QJsonArray frames = file["frames"].toArray();
  ASSERT_EQ(frames.size(), 3);
  for (int i = 0; i < 3; ++i) {
    const QJsonObject frame = frames[i].toObject();
    EXPECT_EQ(frame["width"].toInt(), i + 2) << "frame " << i;
    EXPECT_EQ(frame["streamEndedEarly"].toBool(), false) << "frame " << i;
    const QJsonArray problems = frame["problems"].toArray();
    // Only frames 0 and 1 have a bad offset, so only they carry a problem.
    ASSERT_EQ(problems.size(), i < 2 ? 1 : 0) << "frame " << i;
    if (i < 2) {
      EXPECT_TRUE(problems[0].toString().contains("offset -5 is before the start of the file")) << "frame " << i;
    }
  }
}

// Covers no arguments, an unknown subcommand, export without -o, an unknown format and an unknown
// option.
TEST(Noxatool, UsageErrorsExitWithTwo) {
  for (const QStringList& arguments :
       {QStringList{}, QStringList{"paint"}, QStringList{"export", "x"},
        QStringList{"export", "x", "-o", "y", "--format", "gif"}, QStringList{"info", "--bogus", "x"}}) {
    EXPECT_EQ(RunTool(arguments).exitCode, 2) << arguments.join(' ').toStdString();
  }
  // --help succeeds even without the input and -o that export otherwise needs.
  EXPECT_EQ(RunTool({"export", "--help"}).exitCode, 0);
}

// The usage text and the dispatch come from the one table: each row has its
// line, lined up with the others, and its name reaches its own options.
TEST(Noxatool, EverySubcommandOfTheTableIsListedAndReached) {
  const ToolRun help = RunTool({"--help"});
  ASSERT_EQ(help.exitCode, 0);
  const QStringList lines = help.out.split('\n');
  // Stays -1 until the first row sets the column that every later summary must start at.
  qsizetype summaryColumn = -1;
  for (const tool::Subcommand& command : tool::Subcommands()) {
    const QString name = QString::fromLatin1(command.name);
    SCOPED_TRACE(command.name);
    // A row's usage line is two spaces, the name, a space, its arguments and a space, then padding
    // before the summary.
    const QString start = "  " + name + ' ' + QString::fromLatin1(command.arguments) + ' ';
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(start); });
    ASSERT_NE(line, lines.end()) << help.out.toStdString();
    EXPECT_TRUE(line->endsWith(QString::fromLatin1(command.summary)));
    // The summary must end the line and start at the same column on every line.
    const qsizetype column = line->indexOf(QString::fromLatin1(command.summary));
    if (summaryColumn < 0) summaryColumn = column;
    EXPECT_EQ(column, summaryColumn);
    // Dispatch reaches the subcommand by its table name, shown by that subcommand printing its own
    // usage.
    const ToolRun own = RunTool({name, "--help"});
    EXPECT_EQ(own.exitCode, 0);
    EXPECT_TRUE(own.out.startsWith("Usage:")) << own.out.toStdString();
  }
}

// Export, then pack the exported pictures, then export again: the same bytes.
TEST(Noxatool, PackOfExportedPicturesGivesTheSamePixels) {
  TempFolder folder;
  const Palette palette = RampPalette();
  struct Case {
    std::string name;
    Bytes bytes;
    QStringList packOptions;
  } cases[] = {
      {"pic.tbf", MakeTbf(CodedFrame(4, 3)), {}},
      {"set.tgp", MakeTgp({RawFrame(3, 2), CodedFrame(5, 2)}), {}},
      {"walk.taf", MakeTaf(16, {CodedFrame(6, 1), RawFrame(2, 2)}), {}},
      {"gem.taf", MakeTaf(19, {PairsFrame(5, 4), PairsFrame(3, 3)}, &palette), {"--video", "19"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString original = QString::fromStdString(folder.Write(c.name, c.bytes));
    const QString first = QString::fromStdString((folder.Path() / ("first-" + c.name)).string());
    ASSERT_EQ(RunTool({"export", original, "-o", first}).exitCode, 0);
    const std::string stem = c.name.substr(0, c.name.find('.'));
    const QString pictures = first + "/" + QString::fromStdString(c.name + "/" + stem);
    const QString packed = QString::fromStdString((folder.Path() / ("re-" + c.name)).string());
    // Only the palette TAF names its video mode, 19, the same value MakeTaf was given.
    const ToolRun pack = RunTool(QStringList{"pack", pictures, "-o", packed} + c.packOptions);
    ASSERT_EQ(pack.exitCode, 0) << pack.err.toStdString();
    EXPECT_TRUE(pack.out.contains("0 pixels changed")) << pack.out.toStdString();
    const QString second = QString::fromStdString((folder.Path() / ("second-" + c.name)).string());
    ASSERT_EQ(RunTool({"export", packed, "-o", second}).exitCode, 0);
    // Each exported frame file must come back unchanged under the packed file's names,
    // re-<name>/re-<stem>.
    for (const auto& frame : std::filesystem::directory_iterator(pictures.toStdString())) {
      const auto again =
          std::filesystem::path(second.toStdString()) / ("re-" + c.name) / ("re-" + stem) / frame.path().filename();
      EXPECT_EQ(ReadAll(again), ReadAll(frame.path())) << frame.path();
    }
  }
}

TEST(Noxatool, PackRefusesTooManyColoursUnlessQuantizing) {
  TempFolder folder;
  QImage image(300, 1, QImage::Format_RGB32);
  // Red is x % 64 * 4 and green is x / 64 * 4, so the 300 pixels all differ; x = 65, for example,
  // gives (4, 4, 0).
  for (int x = 0; x < 300; ++x) image.setPixel(x, 0, qRgb(x % 64 * 4, x / 64 * 4, 0));
  const QString png = QString::fromStdString((folder.Path() / "many.png").string());
  ASSERT_TRUE(image.save(png));
  const QString out = QString::fromStdString((folder.Path() / "many.taf").string());
  // Without --quantize the tool refuses and names the number of distinct colours.
  const ToolRun refused = RunTool({"pack", "--video", "19", png, "-o", out});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(refused.err.contains("300 colours")) << refused.err.toStdString();
  // With --quantize the same input is packed, and the changed pixels are counted.
  const ToolRun quantized = RunTool({"pack", "--video", "19", "--quantize", png, "-o", out});
  EXPECT_EQ(quantized.exitCode, 0) << quantized.err.toStdString();
  EXPECT_TRUE(quantized.out.contains("44 pixels changed")) << quantized.out.toStdString();
}

TEST(Noxatool, SheetPlacesEveryFrameWhereItsJsonSays) {
  TempFolder folder;
  // Frame sizes are 3x2, 5x2 and 1x4, so each cell is 5x4, the width and height of the largest
  // frames.
  const std::string path = folder.Write("set.tgp", MakeTgp({RawFrame(3, 2), CodedFrame(5, 2), RawFrame(1, 4)}));
  const QString sheet = QString::fromStdString((folder.Path() / "sheet.png").string());
  const ToolRun run = RunTool({"sheet", QString::fromStdString(path), "-o", sheet, "--columns", "2", "--padding", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QImage image(sheet);
  // With two columns and padding 1 there are three paddings across, 2 * 5 + 3 = 13, and for two
  // rows three paddings down, 2 * 4 + 3 = 11.
  EXPECT_EQ(image.size(), QSize(2 * 5 + 3, 2 * 4 + 3)) << "cells of the largest frame, padded";
  QFile json(QString::fromStdString((folder.Path() / "sheet.json").string()));
  ASSERT_TRUE(json.open(QIODevice::ReadOnly));
  const QJsonArray frames = QJsonDocument::fromJson(json.readAll()).object()["frames"].toArray();
  ASSERT_EQ(frames.size(), 3);
  const QJsonObject third = frames[2].toObject();
  // The third frame starts row 1 at column 0: x = 1 and y = 1 + 4 + 1 = 6.
  EXPECT_EQ(QRect(third["x"].toInt(), third["y"].toInt(), third["width"].toInt(), third["height"].toInt()),
            QRect(1, 6, 1, 4));
  EXPECT_EQ(image.pixel(1, 6), qRgb(0x10, 0x00, 0x00)) << "the word 0x1000 in true colour";
  // Pixel (0, 0) lies in the padding.
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "padding is transparent";
}

// Column counts and paddings are the user's numbers: large ones give a sheet
// or a clear refusal, never an overflowed size.
TEST(Noxatool, SheetWithHugeNumbersIsMadeOrRefused) {
  TempFolder folder;
  const std::string path = folder.Write("set.tgp", MakeTgp({RawFrame(3, 2), RawFrame(5, 2)}));
  const QString sheet = QString::fromStdString((folder.Path() / "sheet.png").string());
  struct Case {
    QString columns, padding;
    int exitCode;
    QSize size;
  } cases[] = {
      {"2147483647", "0", 0, QSize(10, 2)},  // as many columns as frames
      {"1", "2147483647", 1, QSize()},
      {"2147483647", "1073741824", 1, QSize()},
  };
  for (const Case& c : cases) {
    const ToolRun run =
        RunTool({"sheet", QString::fromStdString(path), "-o", sheet, "--columns", c.columns, "--padding", c.padding});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.columns.toStdString() << " " << run.err.toStdString();
    if (c.exitCode == 0) {
      EXPECT_EQ(QImage(sheet).size(), c.size);
    } else {
      EXPECT_TRUE(run.err.contains("too large")) << run.err.toStdString();
    }
  }
}

TEST(FrameSelection, ParsesListsAndRanges) {
  // "0-2,7" gives 0, 1, 2 and 7; the frames between the range and 7 are not included.
  const auto selection = tool::FrameSelection::Parse("0-2,7");
  ASSERT_TRUE(selection);
  for (int frame : {0, 1, 2, 7}) EXPECT_TRUE(selection->Contains(frame)) << frame;
  for (int frame : {3, 6, 8}) EXPECT_FALSE(selection->Contains(frame)) << frame;
  // Each of these is refused as a whole: an empty list, a non-number, a descending range, a
  // trailing comma, a leading dash and a range with two dashes.
  for (const char* bad : {"", "a", "3-1", "1,", "-2", "1-2-3"}) EXPECT_FALSE(tool::FrameSelection::Parse(bad)) << bad;
}

}  // namespace
}  // namespace noxa::test

namespace noxa::test {
namespace {

// A folder's files named as ours whose bytes are not are named in the
// summary; others (pictures, notes) are not ours to mention.
TEST(Noxatool, FolderExportNamesTheFilesItSkipped) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "in");
  folder.Write("in/set.tgp", MakeTgp({RawFrame(2, 2)}));
  // The upper-case extension still counts as one of the tool's files, so its bad bytes are named
  // in the summary.
  folder.Write("in/notes.TGP", Bytes{'h', 'i'});
  folder.Write("in/readme.txt", Bytes{'h', 'i'});
  const ToolRun run = RunTool({"export", QString::fromStdString((folder.Path() / "in").string()), "-o",
                               QString::fromStdString((folder.Path() / "out").string())});
  // A skipped file does not turn the exit code into 1.
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("notes.TGP: not a TBF, TGP or TAF file")) << run.out.toStdString();
  // Files with other extensions are not mentioned at all.
  EXPECT_FALSE(run.out.contains("readme")) << run.out.toStdString();
}

// A copy exported as the file it stands for writes what an export of that
// file writes: its folder, names, the list's Resource and the record's
// source. One input only.
TEST(Noxatool, ExportOfACopyNamesTheFileItStandsFor) {
  TempFolder folder;
  const Bytes set = MakeTgp({RawFrame(2, 2), RawFrame(3, 1)});
  const QString file = QString::fromStdString(folder.Write("art/hero.tgp", set));
  const QString copy = QString::fromStdString(folder.Write("tmp/copy-of-it.tgp", set));
  // Gives each export its own output folder under the temporary folder.
  const auto out = [&](const char* side) { return QString::fromStdString((folder.Path() / side).string()); };
  ASSERT_EQ(RunTool({"export", file, "-o", out("direct")}).exitCode, 0);
  // --source makes the copy's output take the folder, names and recorded source of the file at
  // `file`.
  const ToolRun run = RunTool({"export", copy, "-o", out("copy"), "--source", file});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  for (const char* name : {"list.txt", "list.source.json", "hero/00.tga", "hero/01.tga"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadAll(folder.Path() / "copy" / "hero.tgp" / name),
              ReadAll(folder.Path() / "direct" / "hero.tgp" / name));
  }
  // The list's Resource line holds the path given to --source, exactly as it was passed.
  EXPECT_TRUE(
      ReadText(folder.Path() / "copy" / "hero.tgp" / "list.txt").find("Resource:" + file.toStdString() + "\n") !=
      std::string::npos);

  // With two inputs, --source cannot say which input it names, so it is a usage error.
  const ToolRun two = RunTool({"export", copy, file, "-o", out("two"), "--source", file});
  EXPECT_EQ(two.exitCode, tool::kExitUsage);
  EXPECT_TRUE(two.err.contains("--source takes one input file")) << two.err.toStdString();
}

// A cut file's end in the words info prints, not the offsets its cut table
// holds.
TEST(Noxatool, InfoOnACutFileSaysWhereItEnds) {
  TempFolder folder;
  Bytes bytes = MakeTgp({RawFrame(2, 2), RawFrame(3, 1)});
  // 40 bytes leave frame 0 whole but cut into frame 1's header.
  bytes.resize(40);
  const ToolRun run = RunTool({"info", QString::fromStdString(folder.Write("cut.tgp", bytes))});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.contains("the file ends at byte 40, inside frame 1's header")) << run.out.toStdString();
  // The message is about where the file ends, so no table offset appears anywhere in the output.
  EXPECT_FALSE(run.out.contains("offset")) << run.out.toStdString();
}

}  // namespace
}  // namespace noxa::test
