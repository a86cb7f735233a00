// noxatool as a modder uses it, run as a process: a whole folder exported,
// pictures edited, the folder packed back into the game's format.

#include <gtest/gtest.h>

#include <signal.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include "format/coding/run_length_encoder.h"
#include "format/containers/container_writer.h"
#include "format/tga/tga_header.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

// Builds the text export writes as list.txt: a "List file:" line, Resource: with the source path,
// Num: with the count, 51 asterisks, then one name per line, each line ending in a newline; names
// take backslashes, as in x\00.png.
std::string ListOf(const std::string& source, const std::vector<std::string>& names) {
  std::string text =
      "List file:\nResource:" + source + "\nNum:" + std::to_string(names.size()) + "\n" + std::string(51, '*') + "\n";
  for (const std::string& name : names) text += name + "\n";
  return text;
}

// A paletted TAF as pack itself writes it: distinct palette entries and
// pairs of at most 255, so packing its pictures again can give these bytes.
Bytes PalettedTaf(int frames) {
  // Entry i is (i % 64, i / 64 * 16, 63 - i % 64); i % 64 and i / 64 together fix i, so the 256
  // entries all differ and a colour maps back to one index only. Entry 70, for one, is (6, 16,
  // 57).
  Palette palette{};
  for (int i = 0; i < 256; ++i)
    palette[std::size_t(3 * i)] = std::uint8_t(i % 64), palette[std::size_t(3 * i + 1)] = std::uint8_t(i / 64 * 16),
                            palette[std::size_t(3 * i + 2)] = std::uint8_t(63 - i % 64);
  std::vector<EncodedFrame> encoded;
  for (int f = 0; f < frames; ++f) {
    // Frames of 6 by 4, 24 indices: the first ten share index 7, giving a run; the rest, (f * 31 +
    // i * 13) % 200, differ from frame to frame, frame 0 index 10 being 130.
    std::vector<std::uint8_t> indices(std::size_t(6 * 4));
    for (std::size_t i = 0; i < indices.size(); ++i)
      indices[i] = std::uint8_t(i < 10 ? 7 : (f * 31 + int(i) * 13) % 200);
    encoded.push_back({1, 6, 4, EncodePairs8(indices)});
  }
  return *WriteTaf(kVideo8, encoded, palette);
}

// Two inputs named x.tgp in different folders, five frames in all, two of them (5 x 0 and 0 x 0)
// with no pixels; whether the folder or the two files are given, each input gets its own output
// folder under its parent's name.
TEST(ModderWorkflow, FolderExportKeepsEmptyFramesAndEveryInputApart) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  WriteAll(game / "c1/x.tgp", MakeTgp({RawFrame(3, 2), RawFrame(5, 0), RawFrame(0, 0), RawFrame(2, 2)}));
  WriteAll(game / "c2/x.tgp", MakeTgp({RawFrame(1, 1)}));
  struct Case {
    const char* name;
    QStringList inputs;
  } cases[] = {{"the folder", {Q(game)}}, {"two files of one name", {Q(game / "c1/x.tgp"), Q(game / "c2/x.tgp")}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = folder.Path() / "out" / c.name;
    const ToolRun run = RunTool(QStringList{"export"} + c.inputs + QStringList{"-o", Q(out), "--format", "png"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("2 input files, 5 frames, 9 files written")) << run.out.toStdString();
    // Frames with a zero side become TGAs though PNG was asked for, and the list names them so:
    // 01.tga and 02.tga.
    EXPECT_TRUE(run.out.contains("2 frames with a side of 0 written as TGA")) << run.out.toStdString();
    const fs::path first = out / "c1/x.tgp";
    EXPECT_EQ(ReadText(first / "list.txt"),
              ListOf(fs::absolute(game / "c1/x.tgp").string(), {"x\\00.png", "x\\01.tga", "x\\02.tga", "x\\03.png"}));
    // 18 bytes is a TGA header with no pixel data after it.
    EXPECT_EQ(ReadAll(first / "x/01.tga").size(), 18u) << "the TGA the viewer writes for a 5 x 0 frame";
    EXPECT_EQ(QImage(Q(first / "x/03.png")).size(), QSize(2, 2));
    // The second input's output is kept apart under c2.
    EXPECT_EQ(ReadText(out / "c2/x.tgp/list.txt"), ListOf(fs::absolute(game / "c2/x.tgp").string(), {"x\\00.png"}));
  }
}

// Eight frames, numbered 0 to 7, written as TGA by default. "20" asks only for a missing frame:
// exit 2 and nothing written. "1,3,20-30" is partly missing: still exit 2, yet frames 1 and 3 are
// written and listed. "1,3" succeeds.
TEST(ModderWorkflow, FramesTheFileDoesNotHaveAreAnError) {
  TempFolder folder;
  const std::string ball = folder.Write("ball.tgp", MakeTgp(std::vector<FrameRecipe>(8, RawFrame(2, 1))));
  struct Case {
    QString frames;
    int exitCode;
    std::vector<std::string> listed;  // empty: no list at all
  } cases[] = {
      {"20", 2, {}}, {"1,3,20-30", 2, {"ball\\01.tga", "ball\\03.tga"}}, {"1,3", 0, {"ball\\01.tga", "ball\\03.tga"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames.toStdString());
    const fs::path out = folder.Path() / ("out" + c.frames.toStdString());
    const ToolRun run = RunTool({"export", QString::fromStdString(ball), "--frames", c.frames, "-o", Q(out)});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    if (c.exitCode != 0) {
      // The message gives the file's frame count.
      EXPECT_TRUE(run.err.contains("it has 8 frames")) << run.err.toStdString();
    }
    if (c.listed.empty()) {
      EXPECT_FALSE(fs::exists(out / "ball.tgp"));
    } else {
      EXPECT_EQ(ReadText(out / "ball.tgp/list.txt"), ListOf(ball, c.listed));
      // Exactly the two frames asked for, no others.
      EXPECT_EQ(std::distance(fs::directory_iterator(out / "ball.tgp/ball"), fs::directory_iterator()), 2);
    }
  }
}

// Each bad argument or pair of arguments exits 2 with its own message: an output that is a file
// and not a folder, values out of range, --transparent without PNG, a suffix pack cannot write,
// --video for a TGP, and --raw together with --rle.
TEST(ModderWorkflow, WrongArgumentsEachGetTheirOwnMessage) {
  TempFolder folder;
  const QString file = QString::fromStdString(folder.Write("set.tgp", MakeTgp({RawFrame(2, 1)})));
  const QString out = Q(folder.Path() / "out");
  struct Case {
    QStringList arguments;
    const char* message;
  } cases[] = {
      {{"export", file, "-o", file}, "not a folder"},
      {{"export", file, "-o", out, "--name-width", "0"}, "--name-width takes"},
      {{"export", file, "-o", out, "--format", "png", "--transparent", "nocolour"}, "--transparent takes"},
      {{"export", file, "-o", out, "--transparent", "magenta"}, "--transparent needs --format png"},
      {{"export", file, "-o", out, "-j", "many"}, "--jobs takes"},
      {{"pack", file, "-o", Q(folder.Path() / "x.bin")}, "must end in .tbf, .tgp or .taf"},
      {{"pack", file, "-o", Q(folder.Path() / "x.tgp"), "--video", "19"}, "for TAF files only"},
      {{"pack", file, "-o", Q(folder.Path() / "x.taf"), "--video", "17"}, "--video takes 16 or 19"},
      {{"pack", file, "-o", Q(folder.Path() / "x.taf"), "--raw", "--rle"}, "exclude each other"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    // One line on standard error: the message alone, with no usage text after it.
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
  }
}

TEST(ModderWorkflow, NameWidthSortsByNameInFrameOrderAndPacksBack) {
  TempFolder folder;
  std::vector<FrameRecipe> frames;
  // Each frame gets its own word, 0x100 times its number, so frames put back out of order would
  // show in the byte comparison.
  for (int i = 0; i < 11; ++i) frames.push_back(RawFrame(2, 1, 0x100 * i));
  const Bytes original = MakeTgp(frames);
  const std::string path = folder.Write("run.tgp", original);
  const fs::path out = folder.Path() / "out";
  const ToolRun run = RunTool({"export", QString::fromStdString(path), "-o", Q(out), "--name-width", "3", "--quiet"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, "") << "--quiet";
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(out / "run.tgp/run"))
    names.push_back(entry.path().filename().string());
  // A directory lists in no set order, so names are sorted first; with width 3 they run 000.tga,
  // 001.tga up to 010.tga.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names.front(), "000.tga");
  EXPECT_EQ(names[2], "002.tga");
  EXPECT_EQ(names.back(), "010.tga");
  fs::remove(out / "run.tgp/list.txt");  // packed by number now
  const fs::path packed = folder.Path() / "re.tgp";
  // With no list left, pack takes the frame order from the numbers in the names in the frame
  // folder.
  ASSERT_EQ(RunTool({"pack", Q(out / "run.tgp/run"), "-o", Q(packed)}).exitCode, 0);
  const fs::path again = folder.Path() / "again";
  ASSERT_EQ(RunTool({"export", Q(packed), "-o", Q(again), "--name-width", "3"}).exitCode, 0);
  // Re-exported with the same width, each frame file must match byte for byte the one it came
  // from.
  for (const std::string& name : names)
    EXPECT_EQ(ReadAll(again / "re.tgp/re" / name), ReadAll(out / "run.tgp/run" / name)) << name;
}

// Export, edit a picture, pack the folder: the list gives the frames, its
// source file the container, VIDEO and palette.
TEST(ModderWorkflow, PackFollowsTheListAndItsPalettedSource) {
  // The source is built as pack writes it, so a pack of its unedited pictures can equal it byte
  // for byte.
  TempFolder folder;
  const Bytes original = PalettedTaf(3);
  const std::string source = folder.Write("gem.taf", original);
  const fs::path out = folder.Path() / "out";
  ASSERT_EQ(RunTool({"export", QString::fromStdString(source), "-o", Q(out), "--format", "png"}).exitCode, 0);
  const fs::path frames = out / "gem.taf/gem";
  ASSERT_TRUE(QImage(Q(frames / "00.png")).save(Q(frames / "00 copy.png")));  // a file manager's copy
  // The top export folder, the frame folder and the list itself must all lead to the list: read
  // alone, the frame folder would have "00 copy.png" clash with 00.png as frame 0, as the refusal
  // test shows.
  for (const fs::path& input : {out / "gem.taf", frames, out / "gem.taf/list.txt"}) {
    SCOPED_TRACE(input);
    const fs::path packed = folder.Path() / "re.taf";
    const ToolRun run = RunTool({"pack", Q(input), "-o", Q(packed)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The container, VIDEO 19 and the palette come from the list's source, not from the PNGs.
    EXPECT_TRUE(run.out.contains("TAF, VIDEO 19 (8-bit palette), 3 frames (3 run-length coded, 0 raw)"))
        << run.out.toStdString();
    EXPECT_EQ(ReadAll(packed), original);
  }
  QImage edited = QImage(Q(frames / "01.png")).convertToFormat(QImage::Format_RGB32);  // edited in RGB
  // The pixel at (5, 3) is index 3 * 6 + 5 = 23, past the first ten, so its colour is one of the
  // palette's; pack has to find that colour's index again from plain RGB.
  const QRgb paletteColour = edited.pixel(5, 3);
  edited.setPixel(0, 0, paletteColour);
  ASSERT_TRUE(edited.save(Q(frames / "01.png")));
  const fs::path packed = folder.Path() / "edited.taf";
  ASSERT_EQ(RunTool({"pack", Q(out / "gem.taf"), "-o", Q(packed)}).exitCode, 0);
  const Bytes result = ReadAll(packed);
  // The first 787 bytes: the header, the 768-byte palette that starts at 12 and so ends at 780,
  // and bytes 780 to 786.
  EXPECT_EQ(Bytes(result.begin(), result.begin() + 787), Bytes(original.begin(), original.begin() + 787))
      << "the source's header and palette";
  ASSERT_EQ(RunTool({"export", Q(packed), "-o", Q(folder.Path() / "check"), "--format", "png"}).exitCode, 0);
  // Exported again, the edited pixel shows the colour it was given.
  EXPECT_EQ(QImage(Q(folder.Path() / "check/edited.taf/edited/01.png")).pixel(0, 0), paletteColour);
}

// Two names for one frame number come back in sorted order, so the message is the same whichever
// the folder lists first: "00 copy.png" comes before "00.png" since a space sorts before a dot.
TEST(ModderWorkflow, PackRefusesPicturesItWouldHaveToGuessAbout) {
  TempFolder folder;
  QImage picture(2, 2, QImage::Format_RGB32);
  picture.fill(qRgb(0xFF, 0x07, 0x07));
  struct Case {
    std::vector<std::string> names;
    const char* message;
  } cases[] = {
      {{"00.tga", "00.png", "01.png"}, "00.png and 00.tga are both frame 0"},
      {{"00.png", "01.png", "00 copy.png"}, "00 copy.png and 00.png are both frame 0"},
      // Both names said right whichever the folder lists first, names too
      // long to be kept inside their string object included.
      {{"00.png", "00 copy.png"}, "00 copy.png and 00.png are both frame 0"},
      {{"00 copy.png", "00.png"}, "00 copy.png and 00.png are both frame 0"},
      {{"walk cycle frame 00 left.png", "walk cycle frame 00 left copy.png"},
       "walk cycle frame 00 left copy.png and walk cycle frame 00 left.png are both frame 0"},
      {{"00.png", "notes.png"}, "notes.png has no frame number"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const fs::path pictures = folder.Path() / ("case" + std::to_string(i));
    fs::create_directories(pictures);
    for (const std::string& name : c.names) {
      if (name.ends_with(".tga")) {
        // A TGA made by hand: a 2 x 2 header and three bytes of 0x40 for each of its four pixels.
        const TgaHeader header = MakeTgaHeader(2, 2);
        Bytes tga(header.begin(), header.end());
        tga.resize(tga.size() + 2 * 2 * 3, 0x40);
        WriteAll(pictures / name, tga);
      } else {
        ASSERT_TRUE(picture.save(Q(pictures / name)));
      }
    }
    const ToolRun run = RunTool({"pack", Q(pictures), "-o", Q(folder.Path() / "x.tgp")});
    // Exit 1, not 2: the arguments are right, the pictures are not.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
  }
  // A missing input is named in the message.
  const ToolRun missing = RunTool({"pack", Q(folder.Path() / "nothere"), "-o", Q(folder.Path() / "x.tgp")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains("nothere: no such file or folder")) << missing.err.toStdString();
  // None of the refusals above wrote the output file.
  EXPECT_FALSE(fs::exists(folder.Path() / "x.tgp"));
}

// The background colour made transparent on the way out, and given back on
// the way in; a transparent pixel is never packed as some colour unasked.
TEST(ModderWorkflow, TransparentColourOutAndBack) {
  TempFolder folder;
  // One raw 3 x 1 frame: magenta 0xF81F, 0x1234, magenta again; the plain TGA export below is kept
  // to compare against at the end.
  const std::string source = folder.Write("fx.tgp", MakeTgp({{0, 3, 1, Words({0xF81F, 0x1234, 0xF81F})}}));
  const fs::path out = folder.Path() / "out";
  ASSERT_EQ(RunTool({"export", QString::fromStdString(source), "-o", Q(out)}).exitCode, 0);
  const fs::path pngOut = folder.Path() / "png";
  ASSERT_EQ(RunTool({"export", QString::fromStdString(source), "-o", Q(pngOut), "--format", "png", "--transparent",
                     "#ff00ff"})
                .exitCode,
            0);
  const QImage png(Q(pngOut / "fx.tgp/fx/00.png"));
  // Pixels 0 and 2 become transparent; the middle one stays opaque.
  EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(png.pixel(1, 0)), 255);
  EXPECT_EQ(qAlpha(png.pixel(2, 0)), 0);
  const fs::path png00 = pngOut / "fx.tgp/fx/00.png";
  // Without --transparent, pack will not choose a colour for the two transparent pixels.
  const ToolRun refused = RunTool({"pack", Q(png00), "-o", Q(folder.Path() / "re.tgp")});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(refused.err.contains("2 fully transparent pixels")) << refused.err.toStdString();
  // In five-six-five bits green 3 becomes 3 >> 2 = 0, so "255,3,255" names the same word 0xF81F as
  // #ff00ff, and the TGA exported again equals the first.
  const ToolRun packed = RunTool({"pack", Q(png00), "-o", Q(folder.Path() / "re.tgp"), "--transparent", "255,3,255"});
  ASSERT_EQ(packed.exitCode, 0) << packed.err.toStdString();
  ASSERT_EQ(RunTool({"export", Q(folder.Path() / "re.tgp"), "-o", Q(folder.Path() / "again")}).exitCode, 0);
  EXPECT_EQ(ReadAll(folder.Path() / "again/re.tgp/re/00.tga"), ReadAll(out / "fx.tgp/fx/00.tga"));
}

}  // namespace
}  // namespace noxa::test

namespace noxa::test {
namespace {

// The common sprite-sheet layout, read back as a game engine's loader
// reads it: each named frame's rectangle holds that frame's pixels.
TEST(ModderWorkflow, SheetMapInTheCommonLayoutReadsBack) {
  TempFolder folder;
  // Three frames; the sheet takes frames 1 and 2 only, into folders that do not exist yet.
  const std::string path =
      folder.Write("set.tgp", MakeTgp({RawFrame(3, 2), RawFrame(5, 2, 0x2000), RawFrame(1, 4, 0xF81F)}));
  const fs::path sheet = folder.Path() / "made/here/walk.sheet.png";
  const ToolRun run = RunTool({"sheet", QString::fromStdString(path), "-o", Q(sheet), "--frames", "1-2",
                               "--json-format", "hash", "--transparent", "magenta"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QImage image(Q(sheet));
  // The map is written beside the sheet, its name taken by swapping the last suffix, .png, for
  // .json.
  QFile file(Q(folder.Path() / "made/here/walk.sheet.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject map = QJsonDocument::fromJson(file.readAll()).object();
  // The image is named as the map's neighbour, not by its full path.
  EXPECT_EQ(map["meta"].toObject()["image"].toString(), "walk.sheet.png");
  const QJsonObject size = map["meta"].toObject()["size"].toObject();
  EXPECT_EQ(QSize(size["w"].toInt(), size["h"].toInt()), image.size());
  const QJsonObject frames = map["frames"].toObject();
  // Hash keys are the source file's stem and the frame's two-digit number; frame 0 was not asked
  // for.
  EXPECT_EQ(frames.keys(), (QStringList{"set/01", "set/02"}));
  const QJsonObject second = frames["set/02"].toObject();
  const QJsonObject rectangle = second["frame"].toObject();
  const QRect at(rectangle["x"].toInt(), rectangle["y"].toInt(), rectangle["w"].toInt(), rectangle["h"].toInt());
  EXPECT_EQ(at.size(), QSize(1, 4));
  EXPECT_EQ(second["sourceSize"].toObject()["h"].toInt(), 4);
  // The third frame is all 0xF81F, so its rectangle's top-left pixel is transparent under
  // --transparent magenta.
  EXPECT_EQ(qAlpha(image.pixel(at.topLeft())), 0) << "0xF81F, magenta, made transparent";
  const QJsonObject first = frames["set/01"].toObject()["frame"].toObject();
  // 0x2000 holds red 4 in its top five bits; widened to eight bits as 4 << 3 | 4 >> 2 it is 33,
  // that is 0x21.
  EXPECT_EQ(image.pixel(first["x"].toInt(), first["y"].toInt()), qRgb(0x21, 0x00, 0x00))
      << "the word 0x2000 in true colour";
}

// Each refusal exits 2. A tag needs NAME=FROM-TO with FROM no greater than TO and may not run past
// the last place, which for one frame is place 0.
TEST(ModderWorkflow, SheetRefusesWhatItCannotWrite) {
  TempFolder folder;
  const QString file = QString::fromStdString(folder.Write("set.tgp", MakeTgp({RawFrame(3, 2)})));
  struct Case {
    QStringList arguments;
    const char* message;
  } cases[] = {
      {{"sheet", file, "-o", Q(folder.Path() / "s.jpg")}, "-o OUT must end in .png"},
      {{"sheet", file, "-o", Q(folder.Path() / "s.png"), "--json-format", "xml"},
       "--json-format takes noxa, hash, array or aseprite"},
      {{"sheet", file, "-o", Q(folder.Path() / "s.png"), "--tag", "walk"}, "give NAME=FROM-TO"},
      {{"sheet", file, "-o", Q(folder.Path() / "s.png"), "--tag", "walk=1-0"}, "give NAME=FROM-TO"},
      {{"sheet", file, "-o", Q(folder.Path() / "s.png"), "--tag", "walk=0-1"}, "goes past place 0, the sheet's last"},
      {{"sheet", file, "-o", Q(folder.Path() / "s.png"), "--max-size", "2"}, "larger than --max-size 2"},
      {{"sheet", file, "-o", Q(folder.Path() / "s.png"), "--fps", "61"}, "--fps takes a whole number from 1 to 60"},
      {{"sheet", file, "-o", Q(folder.Path() / "s.png"), "--columns", "-1"}, "--columns takes"},
      {{"sheet", file, "-o", Q(folder.Path() / "s.png"), "--padding", "x"}, "--padding takes"},
      {{"sheet", file, "-o", Q(folder.Path() / "s.png"), "--frames", "4"}, "it has 1 frame)"},
      {{"sheet", file, file, "-o", Q(folder.Path() / "s.png")}, "takes one FILE"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
  }
  // Neither output, under either name asked for, exists after any refusal.
  EXPECT_FALSE(fs::exists(folder.Path() / "s.png"));
  EXPECT_FALSE(fs::exists(folder.Path() / "s.jpg"));
}

// info takes a folder as export does, and says in plain words what the
// formats' numbers mean.
TEST(ModderWorkflow, InfoOnAFolderInPlainWords) {
  TempFolder folder;
  // A folder with a paletted TAF in a subfolder, a TGP with one raw and one run-length coded
  // frame, and a text file that info must pass over.
  const fs::path game = folder.Path() / "game";
  WriteAll(game / "fx/gem.taf", PalettedTaf(1));
  WriteAll(game / "set.tgp", MakeTgp({RawFrame(2, 1), {1, 1, 2, Words({2, 0x1234})}}));
  WriteAll(game / "readme.txt", {'h', 'i'});
  const ToolRun text = RunTool({"info", Q(game)});
  ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
  EXPECT_TRUE(text.out.contains("gem.taf: TAF, VIDEO 19 (8-bit palette), 1 frame\n")) << text.out.toStdString();
  EXPECT_TRUE(text.out.contains("set.tgp: TGP, VIDEO 16 (16-bit colour), 2 frames\n")) << text.out.toStdString();
  EXPECT_TRUE(text.out.contains("frame 0: pakFlag 0 (raw)")) << text.out.toStdString();
  EXPECT_TRUE(text.out.contains("frame 1: pakFlag 1 (run-length coded)")) << text.out.toStdString();
  EXPECT_FALSE(text.out.contains("readme")) << "a folder holds other files too";
  // One input missing gives exit 1, yet the other input's JSON is still printed.
  const ToolRun json = RunTool({"info", "--json", Q(game / "fx"), Q(folder.Path() / "nothere")});
  EXPECT_EQ(json.exitCode, 1);
  EXPECT_TRUE(json.err.contains("nothere: no such file or folder")) << json.err.toStdString();
  // Only fx was scanned, so its gem.taf is the first and only entry.
  const QJsonObject gem = QJsonDocument::fromJson(json.out.toUtf8()).array().at(0).toObject();
  EXPECT_EQ(gem["colour"].toString(), "8-bit palette");
  EXPECT_EQ(gem["frames"].toArray().at(0).toObject()["coding"].toString(), "run-length coded");
}

TEST(ModderWorkflow, HelpNamesTheCommandAndVersionIsShown) {
  // Each command's --help exits 0 and starts with a usage line naming it.
  for (const char* command : {"info", "export", "sheet", "pack"}) {
    const ToolRun run = RunTool({command, "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(QString("Usage: noxatool ") + command + " [options] ")) << run.out.toStdString();
  }
  const ToolRun version = RunTool({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(version.out.startsWith("noxatool 1.")) << version.out.toStdString();
}

}  // namespace
}  // namespace noxa::test

namespace noxa::test {
namespace {

// Every frame file under its real name is whole, and every list names only
// such files, whenever the export is stopped: Ctrl+C lets the frame in hand
// finish; a kill leaves at most hidden temporary files.
TEST(ModderWorkflow, ExportStoppedHalfWayLeavesOnlyWholeFiles) {
  TempFolder folder;
  // Forty copies of a file of eight 96 x 96 raw frames, 320 frames in all.
  constexpr int kSide = 96, kFiles = 40;
  const Bytes file = MakeTgp(std::vector<FrameRecipe>(8, RawFrame(kSide, kSide)));
  for (int i = 0; i < kFiles; ++i) WriteAll(folder.Path() / "game" / ("f" + std::to_string(i) + ".tgp"), file);
  for (const int signal : {SIGINT, SIGKILL}) {
    SCOPED_TRACE(signal);
    // Each signal gets its own output folder, named by its number.
    const fs::path out = folder.Path() / ("out" + std::to_string(signal));
    QProcess process;
    process.start(NOXATOOL_PATH, {"export", Q(folder.Path() / "game"), "-o", Q(out), "-j", "1"});
    ASSERT_TRUE(process.waitForStarted(60000));
    // Waits up to 6000 times 10 ms, a minute, for the first input's list, so the stop comes after
    // one input is done.
    for (int wait = 0; wait < 6000 && !fs::exists(out / "f0.tgp/list.txt"); ++wait) QThread::msleep(10);
    ::kill(pid_t(process.processId()), signal);
    ASSERT_TRUE(process.waitForFinished(60000));
    // Exit 0 means the export finished before the signal reached it; any other exit after Ctrl+C
    // must be 130.
    if (signal == SIGINT && process.exitCode() != 0) {
      EXPECT_EQ(process.exitCode(), 130);
      EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains("interrupted"));
    }
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
      const std::string name = entry.path().filename().string();
      // A leading dot marks a temporary file; only a kill may leave one.
      if (name.starts_with(".")) {
        EXPECT_EQ(signal, SIGKILL) << "a temporary file left after Ctrl+C: " << entry.path();
      } else if (name.ends_with(".tga")) {
        // A whole TGA here is an 18-byte header and three bytes a pixel: 18 + 96 * 96 * 3 = 27666
        // bytes.
        EXPECT_EQ(fs::file_size(entry.path()), 18u + kSide * kSide * 3) << entry.path();
      } else if (name == "list.txt") {
        // Any list present must already name all eight frames.
        EXPECT_TRUE(ReadText(entry.path()).find("Num:8\n") != std::string::npos) << entry.path();
      }
    }
  }
}

}  // namespace
}  // namespace noxa::test
