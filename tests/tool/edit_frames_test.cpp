// noxatool edit and pack at the edges of what a set holds, run as
// processes on sets built from bytes: a frame's own export or sheet leaves
// the file as it was however the file was coded, empty frames go round, a
// damaged file is written over only when asked, and the pictures painting
// programs write (run-length TGA, 16-bit TGA, an indexed PNG with a clear
// entry, a map with a byte-order mark, partly transparent pixels) are taken.

#include <gtest/gtest.h>

#include <QImage>
#include <iterator>

#include "format/pixels/pixel_format.h"
#include "format/reading/open_container.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

ToolRun MustRun(const QStringList& arguments) {
  ToolRun run = RunTool(arguments);
  EXPECT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString() << "\n" << run.err.toStdString();
  return run;
}

// A palette whose entries are all told apart at 6 bits.
Palette DistinctPalette() {
  Palette palette{};
  for (int e = 0; e < 256; ++e) {
    palette[3 * std::size_t(e)] = std::uint8_t(e & 63);
    palette[3 * std::size_t(e) + 1] = std::uint8_t(e >> 2);
    palette[3 * std::size_t(e) + 2] = std::uint8_t(63 - (e & 63));
  }
  return palette;
}

// Sets coded otherwise than our encoders code them: runs split where ours
// would make one, literal words where ours would make a run, frames stored
// backwards with bytes between them, records with bytes after them.
struct OddSet {
  const char* name;
  Bytes bytes;
};

std::vector<OddSet> OddlyCodedSets() {
  Bytes runs;  // 5 x 2: runs of 3 and 2 of one word, then literal words of which two repeat
  for (int word : {3, 0x1234, 2, 0x1234, -5, 0x2222, 0x2222, 0x4321, 0x0001, 0x0001}) PutLe16(runs, word);
  const Palette palette = DistinctPalette();
  const Bytes pairs = {2, 7, 1, 7, 1, 9, 3, 0, 1, 0};  // 7 7 7 9 0 0 0 0 as runs of 2 and 1, 3 and 1
  return {
      {"tgp", MakeTgpStoredBackwards({{1, 5, 2, runs}, RawFrame(3, 1, 0x3000), {1, 2, 1, Words({-2, 7, 9})}}, 3)},
      {"taf", MakeTaf(19, {{1, 4, 2, pairs}, {1, 2, 1, {1, 3, 1, 4, 0xAB}}}, &palette, 2)},
  };
}

// A frame's bytes as the file stores them from its header (TGP) or its
// stream (TAF) for `length` bytes.
Bytes Stored(const fs::path& path, int frame, std::size_t length) {
  const OpenedContainer opened = OpenContainer(path.string());
  const FrameEntry& row = opened.set.frameTable.at(std::size_t(frame));
  const Bytes all = ReadAll(path);
  const std::size_t at =
      opened.set.container == ImageFormat::Tgp ? std::size_t(row.recordOffset) : std::size_t(row.dataOffset);
  return Bytes(all.begin() + std::ptrdiff_t(at), all.begin() + std::ptrdiff_t(at + length));
}

TEST(EditFrames, AFramesOwnPictureLeavesTheFileAsItWas) {
  for (const OddSet& set : OddlyCodedSets()) {
    SCOPED_TRACE(set.name);
    TempFolder folder;
    const fs::path file = folder.Write(std::string("set.") + set.name, set.bytes);
    const fs::path out = folder.Path() / "out";
    MustRun({"export", Q(file), "--format", "png", "-o", Q(out), "-q"});
    const fs::path pictures = out / file.filename() / "set";
    // The frame's own export, alone and beside a change.
    ToolRun run = MustRun({"edit", Q(file), "--replace", "0=" + Q(pictures / "00.png")});
    EXPECT_TRUE(run.out.contains("already holds these bytes; left as it was")) << run.out.toStdString();
    EXPECT_EQ(ReadAll(file), set.bytes);
    const std::size_t frame0Length = set.name == std::string("tgp") ? 16 + 20 : 10;
    const Bytes frame0 = Stored(file, 0, frame0Length);
    QImage changed = QImage(Q(pictures / "01.png")).convertToFormat(QImage::Format_ARGB32);
    changed.setPixel(0, 0, changed.pixel(1, 0));
    changed.save(Q(folder.Path() / "changed.png"));
    run = MustRun({"edit", Q(file), "--replace", "0=" + Q(pictures / "00.png"), "--replace",
                   "1=" + Q(folder.Path() / "changed.png")});
    EXPECT_TRUE(run.out.contains("(Replace frame 1)")) << run.out.toStdString();
    EXPECT_EQ(Stored(file, 0, frame0Length), frame0);
    // The set's unchanged sheet, and the pictures packed back.
    folder.Write(file.filename().string(), set.bytes);
    MustRun({"sheet", Q(file), "-o", Q(folder.Path() / "sheet/set.png")});
    run = MustRun({"edit", Q(file), "--from-sheet", Q(folder.Path() / "sheet/set.json")});
    EXPECT_TRUE(run.out.contains("already holds these bytes")) << run.out.toStdString();
    EXPECT_EQ(ReadAll(file), set.bytes);
    run = MustRun({"pack", Q(out / file.filename() / "list.txt"), "-o", Q(file)});
    EXPECT_TRUE(run.out.contains("no frame changed")) << run.out.toStdString();
    EXPECT_EQ(ReadAll(file), set.bytes);
  }
}

// Frames of 0 x N, N x 0 and 0 x 0 pixels: export writes them as 18-byte
// TGA files, which pack and edit take back.
TEST(EditFrames, EmptyFramesGoRound) {
  const Palette palette = DistinctPalette();
  const std::vector<OddSet> sets = {
      {"tgp", MakeTgpStoredBackwards(
                  {RawFrame(3, 2), {0, 0, 5, {}}, {1, 5, 0, {}}, {0, 0, 0, {}}, RawFrame(2, 2, 0x2000)}, 2)},
      {"taf",
       MakeTaf(19, {{1, 2, 1, {2, 4}}, {1, 0, 3, {}}, {1, 6, 0, {}}, {1, 0, 0, {}}, {1, 1, 1, {1, 5}}}, &palette)},
  };
  for (const OddSet& set : sets) {
    for (const char* format : {"tga", "png"}) {
      SCOPED_TRACE(std::string(set.name) + " " + format);
      TempFolder folder;
      const fs::path file = folder.Write(std::string("set.") + set.name, set.bytes);
      const fs::path whole = folder.Path() / "whole", some = folder.Path() / "some";
      MustRun({"export", Q(file), "--format", format, "-o", Q(whole), "-q"});
      MustRun({"export", Q(file), "--format", format, "--frames", "0-2", "-o", Q(some), "-q"});
      for (const fs::path& list : {whole / file.filename() / "list.txt", some / file.filename() / "list.txt"}) {
        const ToolRun run = MustRun({"pack", Q(list), "-o", Q(file)});
        EXPECT_TRUE(run.out.contains("no frame changed")) << run.out.toStdString();
        EXPECT_EQ(ReadAll(file), set.bytes);
      }
      const fs::path empty = whole / file.filename() / "set/01.tga";
      EXPECT_EQ(ReadAll(empty).size(), 18u);
      MustRun({"edit", Q(file), "--replace", "1=" + Q(empty), "--replace",
               "3=" + Q(whole / file.filename() / "set/03.tga")});
      EXPECT_EQ(ReadAll(file), set.bytes);
      // An empty picture over a frame of pixels makes that frame empty.
      const fs::path made = folder.Path() / (std::string("made.") + set.name);
      MustRun({"edit", Q(file), "--replace", "0=" + Q(empty), "-o", Q(made)});
      const OpenedContainer opened = OpenContainer(made.string());
      ASSERT_EQ(opened.set.frameTable.size(), 5u);
      EXPECT_EQ(opened.set.frameTable[0].width, 0);
      EXPECT_EQ(opened.set.frameTable[0].height, set.name == std::string("tgp") ? 5 : 3);
      EXPECT_TRUE(opened.set.problems.empty());
    }
  }
}

// A TGP whose count says 40 frames but that holds 3 and their table: the
// 37 rows before the table are read from its pixels.
TEST(EditFrames, ADamagedFileIsWrittenOverOnlyWithOverwrite) {
  std::vector<FrameRecipe> frames;
  for (int n = 0; n < 3; ++n) {
    FrameRecipe frame{0, 4, 4, {}};
    for (int i = 0; i < 16; ++i) PutLe16(frame.stream, i % 2 == 0 ? 8 + 12 * i + n : 0);
    frames.push_back(frame);
  }
  const Bytes damaged = MakeTgp(frames, 40);
  TempFolder folder;
  const fs::path file = folder.Write("set.tgp", damaged);
  const QString loss =
      "The file's count says 40 frames, but it holds 3 and their table (rows 37-39); the rows before those are read "
      "from its pixels: a save keeps the 3 frames and writes the count 3";
  const QStringList reverse = {"--reverse", "0-2"};
  for (const QStringList& extra : {QStringList{}, QStringList{"--dry-run"}}) {
    const ToolRun run = RunTool(QStringList{"edit", Q(file)} + reverse + extra);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(Q(file) + ": is damaged, and saving it in place would lose what the line below says; "
                                           "left as it was (--overwrite saves it anyway, -o NEW writes a new file)"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(loss)) << run.err.toStdString();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadAll(file), damaged);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
  }
  ToolRun run = MustRun(QStringList{"edit", Q(file), "-o", Q(folder.Path() / "new.tgp")} + reverse);
  EXPECT_TRUE(run.err.contains(loss)) << run.err.toStdString();
  EXPECT_EQ(ReadAll(file), damaged);
  const OpenedContainer made = OpenContainer((folder.Path() / "new.tgp").string());
  EXPECT_EQ(made.set.numFrames, 3);
  EXPECT_TRUE(made.set.problems.empty());
  run = MustRun(QStringList{"edit", Q(file), "--overwrite"} + reverse);
  EXPECT_TRUE(run.err.contains(loss)) << run.err.toStdString();
  EXPECT_EQ(ReadAll(file), ReadAll(folder.Path() / "new.tgp"));
  // A file read with no loss needs no --overwrite.
  MustRun(QStringList{"edit", Q(file)} + reverse);

  // pack over a list's damaged source: a TAF whose last frame the file cuts short.
  const Bytes whole = MakeTaf(16, {RawFrame(2, 1, 0x1000), RawFrame(4, 4, 0x2000)});
  const Bytes cut(whole.begin(), whole.end() - 6);
  const fs::path taf = folder.Write("cut.taf", cut);
  // Export names the damage (exit 1) and writes the frame.
  RunTool({"export", Q(taf), "--frames", "0", "--format", "png", "-o", Q(folder.Path() / "out"), "-q"});
  ASSERT_TRUE(fs::exists(folder.Path() / "out/cut.taf/list.txt"));
  QImage picture(2, 1, QImage::Format_RGB32);
  picture.fill(qRgb(255, 0, 0));
  picture.save(Q(folder.Path() / "out/cut.taf/cut/00.png"));
  const QStringList pack = {"pack", Q(folder.Path() / "out/cut.taf/list.txt"), "-o", Q(taf)};
  run = RunTool(pack);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(Q(taf) + ": is damaged, and saving it in place would lose what the line below says"))
      << run.err.toStdString();
  EXPECT_TRUE(
      run.err.contains("Frame 1: the file ends before its pixels do; a save writes it whole, the missing "
                       "pixels black"))
      << run.err.toStdString();
  EXPECT_EQ(ReadAll(taf), cut);
  run = MustRun(pack + QStringList{"--overwrite"});
  EXPECT_TRUE(run.out.contains("frame 0 changed")) << run.out.toStdString();
  EXPECT_TRUE(OpenContainer(taf.string()).set.problems.empty());
}

Bytes TgaHeader(int type, int width, int height, int depth, int descriptor) {
  return {0,
          0,
          std::uint8_t(type),
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          std::uint8_t(width),
          std::uint8_t(width >> 8),
          std::uint8_t(height),
          std::uint8_t(height >> 8),
          std::uint8_t(depth),
          std::uint8_t(descriptor)};
}

TEST(EditFrames, PicturesAsPaintingProgramsWriteThemAreTaken) {
  TempFolder folder;
  const Bytes tgp = MakeTgp({RawFrame(3, 2), RawFrame(2, 1)});
  const fs::path file = folder.Write("set.tgp", tgp);
  // Run-length TGA, bottom row first: the word 0xF821 (255, 4, 8) in a run
  // over the bottom row and on into the top one, then 0x07E0 (green).
  Bytes rle = TgaHeader(10, 3, 2, 24, 0x00);
  rle.insert(rle.end(), {0x84, 0x08, 0x04, 0xFF, 0x00, 0x00, 0xFF, 0x00});
  folder.Write("rle.tga", rle);
  MustRun({"edit", Q(file), "--replace", "0=" + Q(folder.Path() / "rle.tga"), "-q"});
  const Bytes want = Words({0xF821, 0xF821, 0x07E0, 0xF821, 0xF821, 0xF821});
  Bytes stored = Stored(file, 0, 16 + 12);
  EXPECT_EQ(Bytes(stored.begin() + 16, stored.end()), want);
  // 16-bit TGA, 5-5-5: pure red and blue hold exactly.
  Bytes sixteen = TgaHeader(2, 2, 1, 16, 0x20);
  sixteen.insert(sixteen.end(), {0x00, 0x7C, 0x1F, 0x00});
  folder.Write("sixteen.tga", sixteen);
  ToolRun run = MustRun({"edit", Q(file), "--replace", "1=" + Q(folder.Path() / "sixteen.tga")});
  EXPECT_FALSE(run.out.contains("nearest")) << run.out.toStdString();
  stored = Stored(file, 1, 16 + 4);
  EXPECT_EQ(Bytes(stored.begin() + 16, stored.end()), Words({0xF800, 0x001F}));

  // Partly transparent pixels are taken opaque, and said.
  QImage soft(2, 1, QImage::Format_ARGB32);
  soft.setPixel(0, 0, qRgba(0xF8, 0, 0, 128));
  soft.setPixel(1, 0, qRgba(0xF8, 0, 0, 255));
  fs::create_directories(folder.Path() / "soft");
  ASSERT_TRUE(soft.save(Q(folder.Path() / "soft/00.png")));
  run = MustRun({"edit", Q(file), "--replace", "1=" + Q(folder.Path() / "soft/00.png")});
  EXPECT_TRUE(
      run.err.contains("1 pixel is partly transparent (alpha 1-254) and was taken as opaque; a frame has no alpha"))
      << run.err.toStdString();
  run = MustRun({"pack", Q(folder.Path() / "soft"), "-o", Q(folder.Path() / "soft.tgp")});
  EXPECT_TRUE(run.err.contains("noxatool: pack: 1 pixel is partly transparent")) << run.err.toStdString();

  // A paletted set's frames exported with a colour made clear (an indexed
  // PNG whose entry of that colour tRNS marks clear) come back as they are.
  const Palette palette = DistinctPalette();
  const Bytes taf = MakeTaf(19, {{1, 4, 1, {2, 0, 1, 5, 1, 0}}}, &palette);
  const fs::path set = folder.Write("set.taf", taf);
  const TrueColour clear = PaletteEntryToTrueColour(palette, 0);
  MustRun({"export", Q(set), "--format", "png", "--transparent",
           QString::asprintf("#%02x%02x%02x", clear.red, clear.green, clear.blue), "-o", Q(folder.Path() / "keyed"),
           "-q"});
  const fs::path keyed = folder.Path() / "keyed/set.taf/set/00.png";
  ASSERT_EQ(QImage(Q(keyed)).pixelColor(0, 0).alpha(), 0);
  run = MustRun({"edit", Q(set), "--replace", "0=" + Q(keyed)});
  EXPECT_TRUE(run.out.contains("already holds these bytes")) << run.out.toStdString();
  EXPECT_EQ(ReadAll(set), taf);

  // A map that begins with a byte-order mark.
  MustRun({"sheet", Q(file), "-o", Q(folder.Path() / "sheet/s.png")});
  Bytes map = {0xEF, 0xBB, 0xBF};
  const Bytes json = ReadAll(folder.Path() / "sheet/s.json");
  map.insert(map.end(), json.begin(), json.end());
  folder.Write("sheet/s.json", map);
  const Bytes before = ReadAll(file);
  run = MustRun({"edit", Q(file), "--from-sheet", Q(folder.Path() / "sheet/s.json")});
  EXPECT_EQ(ReadAll(file), before);
}

}  // namespace
}  // namespace noxa::test
