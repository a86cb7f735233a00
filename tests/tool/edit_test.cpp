// noxatool edit and pack over a list's source, run as processes: each
// operation and its numbering, the rules of where the set is written, and
// every refusal leaving every file as it was.

#include <gtest/gtest.h>

#include <QImage>
#include <fstream>

#include "format/palettes/palette_file.h"
#include "format/reading/open_container.h"
#include "support/fixtures.h"
#include "tool/five_frames.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

// Creates any missing parent folders, then writes the bytes in binary mode, replacing whatever the
// path held before.
void WriteFile(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A frame's header and raw stream as stored.
Bytes StoredFrame(const fs::path& path, int index) {
  const OpenedContainer opened = OpenContainer(path.string());
  const FrameEntry& frame = opened.set.frameTable.at(std::size_t(index));
  const Bytes all = ReadAll(path);
  const auto from = all.begin() + frame.recordOffset;
  // The length assumes a raw frame, a 16-byte header plus 2 bytes per pixel: a 4 x 1 frame spans
  // 16 + 8 = 24 bytes from its record offset. at() throws if the index is past the table.
  return Bytes(from, from + 16 + frame.width * frame.height * 2);
}

// A picture of one colour, its 5-6-5 word exact.
fs::path WritePicture(const fs::path& path, int width, int height, QRgb colour = qRgb(0xF8, 0x04, 0x08)) {
  // The default colour packs exactly into 5-6-5: 0xF8 >> 3 = 31, 0x04 >> 2 = 1 and 0x08 >> 3 = 1,
  // the word 0xF821, so reading the frame back loses nothing.
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(colour);
  fs::create_directories(path.parent_path());
  image.save(Q(path));
  return path;
}

// FiveFrames holds frames of widths 1 to 5, so a list of widths shows their order. Operations
// apply left to right, each numbering frames as the one before left them: delete 0, delete 0,
// duplicate 2 goes {2,3,4,5}, {3,4,5}, {3,4,5,5}.
TEST(Edit, EachOperationActsOnTheFramesAsTheOneBeforeLeftThem) {
  TempFolder folder;
  const fs::path picture = WritePicture(folder.Path() / "seven.png", 7, 2);
  const fs::path nine = WritePicture(folder.Path() / "nine.png", 9, 1);
  // In --move LIST:TO the frames keep the list's order and land before the frame numbered TO, with
  // TO equal to the count meaning the end: 4,0:2 takes widths 5 and 1 and puts them before width
  // 3, giving {2,5,1,3,4}. An --insert at 5 likewise appends.
  const struct {
    const char* name;
    QStringList operations;
    std::vector<int> widths;
  } cases[] = {
      {"replace", {"--replace", "2=" + Q(picture)}, {1, 2, 7, 4, 5}},
      {"insert before", {"--insert", "0=" + Q(picture) + "," + Q(nine)}, {7, 9, 1, 2, 3, 4, 5}},
      {"insert appends", {"--insert", "5=" + Q(nine)}, {1, 2, 3, 4, 5, 9}},
      {"delete", {"--delete", "1,3"}, {1, 3, 5}},
      {"duplicate", {"--duplicate", "0"}, {1, 1, 2, 3, 4, 5}},
      {"move to the front", {"--move", "3-4:0"}, {4, 5, 1, 2, 3}},
      {"move in the list's order", {"--move", "4,0:2"}, {2, 5, 1, 3, 4}},
      {"move to the end", {"--move", "0:5"}, {2, 3, 4, 5, 1}},
      {"reverse", {"--reverse", "1-3"}, {1, 4, 3, 2, 5}},
      {"each numbering the set as left", {"--delete", "0", "--delete", "0", "--duplicate", "2"}, {3, 4, 5, 5}},
      {"in the order given", {"--reverse", "0-4", "--replace", "0=" + Q(picture)}, {7, 4, 3, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The set is rewritten on each pass, since every successful case edits it in place.
    const std::string file = folder.Write("set.tgp", FiveFrames());
    const ToolRun run = RunTool(QStringList{"edit", QString::fromStdString(file)} + c.operations);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Widths(file), c.widths);
  }
}

TEST(Edit, FramesNotChangedKeepTheirStoredBytes) {
  TempFolder folder;
  Bytes original = FiveFrames();
  original[4] = 0x5A, original[5] = 0xA5;  // the TGP header's unread bytes
  const std::string file = folder.Write("set.tgp", original);
  // A copy of the untouched bytes, so the four frames that are not replaced and the header's
  // unread byte can be compared against what was read.
  const fs::path copy = folder.Path() / "as-read.tgp";
  WriteFile(copy, original);
  const ToolRun run = RunTool(
      {"edit", QString::fromStdString(file), "--replace", "1=" + Q(WritePicture(folder.Path() / "p.png", 2, 1))});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("TGP, 5 frames")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("Replace frame 1")) << run.out.toStdString();
  for (const int frame : {0, 2, 3, 4}) EXPECT_EQ(StoredFrame(file, frame), StoredFrame(copy, frame)) << frame;
  EXPECT_NE(StoredFrame(file, 1), StoredFrame(copy, 1));
  EXPECT_EQ(ReadAll(file)[4], 0x5A);
}

// Where the tool may write: in place with no -o; the -o path only if it is new or --overwrite is
// given; nothing at all under --dry-run.
TEST(Edit, WritesFileOrOutAndNeverAnotherFileUnasked) {
  TempFolder folder;
  const QString replace = "0=" + Q(WritePicture(folder.Path() / "p.png", 1, 1));
  const Bytes original = FiveFrames();
  const Bytes other = {1, 2, 3};
  const struct {
    const char* name;
    QStringList extra;
    int exitCode;
    bool fileChanged;
    bool outWritten;
    const char* says;
  } cases[] = {
      {"in place", {}, 0, true, false, ""},
      {"to a new file", {"-o", "new.tgp"}, 0, false, true, ""},
      {"over another file",
       {"-o", "other.tgp"},
       1,
       false,
       false,
       "exists with other bytes; left as it was (--overwrite replaces it)"},
      {"over another file, asked", {"-o", "other.tgp", "--overwrite"}, 0, false, true, ""},
      {"dry run", {"--dry-run"}, 0, false, false, "nothing written"},
      {"dry run to a file", {"-o", "new.tgp", "--dry-run"}, 0, false, false, "would be TGP, 5 frames"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder.Write("set.tgp", original);
    folder.Write("other.tgp", other);
    // new.tgp is removed and other.tgp rewritten before each case, so what one case wrote cannot
    // make the next case look written.
    fs::remove(folder.Path() / "new.tgp");
    QStringList extra;
    for (const QString& argument : c.extra)
      extra << (argument.endsWith(".tgp") ? Q(folder.Path() / argument.toStdString()) : argument);
    const ToolRun run = RunTool(QStringList{"edit", QString::fromStdString(file), "--replace", replace} + extra);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    // An empty says is contained in every string, so those cases check no message.
    EXPECT_TRUE((run.out + run.err).contains(c.says)) << (run.out + run.err).toStdString();
    EXPECT_EQ(ReadAll(file) != original, c.fileChanged);
    // Cases naming new.tgp judge the output by whether it now exists; all others by whether
    // other.tgp lost its three bytes, which covers the in-place and dry-run cases too.
    const bool outWritten = c.extra.contains("new.tgp") ? fs::exists(folder.Path() / "new.tgp")
                                                        : ReadAll(folder.Path() / "other.tgp") != other;
    EXPECT_EQ(outWritten, c.outWritten);
  }
}

TEST(Edit, RefusalsSayWhyAndWriteNothing) {
  TempFolder folder;
  const Bytes original = FiveFrames();
  const std::string file = folder.Write("set.tgp", original);
  // Bytes of no picture, named as one.
  Bytes noise;
  // A linear congruential sequence, taking bits 16 to 23 of each state, gives the same 4096 bytes
  // on every run, so the refusal it causes is repeatable.
  for (unsigned seed = 7; noise.size() < 4096; seed = seed * 1103515245 + 12345)
    noise.push_back(std::uint8_t(seed >> 16));
  const fs::path random = folder.Path() / "random.png";
  WriteFile(random, noise);
  const fs::path sheet = WritePicture(folder.Path() / "sheet.png", 4, 4);
  // The map's second rectangle leaves the picture.
  const std::string map = R"({"image": "sheet.png", "frames": [)"
                          R"({"x": 0, "y": 0, "width": 2, "height": 2}, {"x": 3, "y": 0, "width": 2, "height": 2}]})";
  // The second rectangle starts at x 3 and is 2 wide, reaching x 5 on a picture 4 wide.
  WriteFile(folder.Path() / "sheet.json", Bytes(map.begin(), map.end()));
  const fs::path shortPalette = folder.Path() / "short.pal";
  // The JASC header declares 16 colours but only one colour line follows.
  const std::string jasc = "JASC-PAL\r\n0100\r\n16\r\n1 2 3\r\n";
  WriteFile(shortPalette, Bytes(jasc.begin(), jasc.end()));
  const struct {
    const char* name;
    QStringList operations;
    int exitCode;
    QString says;
  } cases[] = {
      {"nothing to do", {}, 2, "nothing to do"},
      {"frame past the end",
       {"--replace", "5=" + Q(sheet)},
       2,
       "--replace names frame 5, which the set does not have (it has 5 frames)"},
      {"numbered after an earlier change", {"--delete", "4", "--duplicate", "4"}, 2, "--duplicate names frame 4"},
      {"bytes of no picture named .png",
       {"--replace", "0=" + Q(random)},
       1,
       Q(random) + ": not a PNG picture: it does not begin as one does"},
      {"no picture", {"--replace", "0=" + Q(folder.Path() / "none.png")}, 1, "cannot be opened for reading"},
      {"every frame deleted", {"--delete", "0-4"}, 1, "--delete 0-4: "},
      {"not a list", {"--delete", "x"}, 2, "--delete takes a list such as 3-5,9"},
      {"bad move", {"--move", "1-2"}, 2, "--move takes LIST:TO"},
      {"bad reverse", {"--reverse", "3-1"}, 2, "--reverse takes A-B"},
      {"sheet rectangle outside",
       {"--from-sheet", Q(folder.Path() / "sheet.json"), "--resize"},
       1,
       "leaves the sheet's picture of 4 x 4"},
      {"sheet of fewer frames",
       {"--from-sheet", Q(folder.Path() / "sheet.json")},
       1,
       "the map has 2 frames, the set 5; --resize"},
      {"palette without --keep", {"--palette", Q(shortPalette)}, 2, "needs --keep indices or --keep colours"},
      {"palette cut short", {"--palette", Q(shortPalette), "--keep", "indices"}, 1, "cut short: 1 of 16 colours"},
      {"a later refusal undoes the earlier",
       {"--delete", "0", "--replace", "9=" + Q(sheet)},
       2,
       "--replace names frame 9"},
  };
  // In these cases exit 2 goes with malformed or out-of-range arguments, and exit 1 with pictures,
  // palettes, maps or results the tool cannot use.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one file, which a refusal must leave byte for byte, so each case sees the
    // same five frames; --delete 4 then --duplicate 4 fails because after the delete only frames 0
    // to 3 exist.
    const ToolRun run = RunTool(QStringList{"edit", QString::fromStdString(file)} + c.operations);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    EXPECT_EQ(ReadAll(file), original);
    // Five entries: set.tgp, random.png, sheet.png, sheet.json and short.pal; any further file,
    // such as a partial output, fails the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 5);
  }
}

// The first run's --resize lets a two-rectangle map replace a five-frame set, leaving widths 3 and
// 1; the second run needs no --resize because the set now has the map's two frames, and -q leaves
// standard output empty.
TEST(Edit, SheetFramesReplaceTheSetsFramesInTheMapsOrder) {
  TempFolder folder;
  QImage image(6, 2, QImage::Format_ARGB32);
  image.fill(qRgb(0xF8, 0, 0));
  image.save(Q(folder.Path() / "sheet.png"));
  const std::string map = R"({"image": "sheet.png", "frames": [{"x": 0, "y": 0, "width": 3, "height": 2},)"
                          R"( {"x": 3, "y": 0, "width": 1, "height": 1}]})";
  WriteFile(folder.Path() / "sheet.json", Bytes(map.begin(), map.end()));
  const std::string file = folder.Write("set.tgp", FiveFrames());
  ToolRun run =
      RunTool({"edit", QString::fromStdString(file), "--from-sheet", Q(folder.Path() / "sheet.json"), "--resize"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(Widths(file), (std::vector<int>{3, 1}));
  run = RunTool({"edit", QString::fromStdString(file), "--from-sheet", Q(folder.Path() / "sheet.json"), "-q"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, "");
}

TEST(Edit, ClearPixelsTakeTheTransparentColourOrAreRefused) {
  TempFolder folder;
  const Bytes original = FiveFrames();
  const std::string file = folder.Write("set.tgp", original);
  const fs::path clear = WritePicture(folder.Path() / "clear.png", 1, 1, qRgba(0, 0, 0, 0));
  // A fully clear pixel has no colour to store: without --transparent the replace is refused with
  // exit 1 and the file kept; with magenta it becomes the word 0xF81F, stored low byte first as 1F
  // F8.
  ToolRun run = RunTool({"edit", QString::fromStdString(file), "--replace", "0=" + Q(clear)});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains("--replace 0=" + Q(clear) + ": ")) << run.err.toStdString();
  EXPECT_EQ(ReadAll(file), original);
  run = RunTool({"edit", QString::fromStdString(file), "--replace", "0=" + Q(clear), "--transparent", "magenta"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const Bytes frame = StoredFrame(file, 0);
  EXPECT_EQ(Bytes(frame.begin() + 16, frame.end()), (Bytes{0x1F, 0xF8})) << "the 5-6-5 word of magenta";
}

// A paletted set: entry 1 and entry 3 hold one colour; entry 2 one no other holds.
Palette TwinPalette() {
  // Components are 6-bit, 63 the largest, at 3 x entry + component: palette[3] and [5] are entry
  // 1's first and third, [9] and [11] entry 3's, and entry 0 and every unset entry stay black.
  Palette palette{};
  palette[3] = 63, palette[5] = 63;   // 1: magenta
  palette[6] = 10, palette[7] = 20;   // 2
  palette[9] = 63, palette[11] = 63;  // 3: magenta again
  return palette;
}

TEST(Edit, PalettedSetTakesColoursExactlyOrRefusesThem) {
  TempFolder folder;
  const Palette palette = TwinPalette();
  const Bytes original = MakeTaf(19, {{1, 2, 1, {2, 3}}}, &palette);
  const std::string file = folder.Write("set.taf", original);
  // qRgb(1, 200, 3) is #01c803, a colour no entry holds; the 2 x 1 picture gives the "(2 pixels)"
  // count, and --nearest then maps both pixels to an entry and reports them.
  const fs::path missing = WritePicture(folder.Path() / "missing.png", 2, 1, qRgb(1, 200, 3));
  ToolRun run = RunTool({"edit", QString::fromStdString(file), "--replace", "0=" + Q(missing)});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains("#01c803 (2 pixels)")) << run.err.toStdString();
  EXPECT_EQ(ReadAll(file), original);
  run = RunTool({"edit", QString::fromStdString(file), "--replace", "0=" + Q(missing), "--nearest"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("2 pixels changed to the nearest colour")) << run.out.toStdString();

  // A palette swap keeps the frames' bytes and changes only the palette.
  WriteFile(file, original);
  Palette swapped = palette;
  // Only entry 2's first component changes, from 10 to 40.
  swapped[6] = 40;
  const std::string gpl = PaletteFileBytes(swapped, PaletteFileKind::Gimp, "swapped");
  WriteFile(folder.Path() / "swapped.gpl", Bytes(gpl.begin(), gpl.end()));
  run = RunTool(
      {"edit", QString::fromStdString(file), "--palette", Q(folder.Path() / "swapped.gpl"), "--keep", "indices"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const Bytes edited = ReadAll(file);
  Bytes want = original;
  want[12 + 6] = 40;
  EXPECT_EQ(edited, want);
}

TEST(PackAsEdit, AListOfSomeFramesReplacesThoseAndKeepsTheRest) {
  TempFolder folder;
  const Bytes original = FiveFrames();
  const std::string file = folder.Write("set.tgp", original);
  const fs::path out = folder.Path() / "out";
  // Exporting only frame 3 gives a list that pack applies to set.tgp: the other four frames come
  // from the file, so pack still reports 5 frames.
  ToolRun run =
      RunTool({"export", QString::fromStdString(file), "--frames", "3", "--format", "png", "-o", Q(out), "-q"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const fs::path list = out / "set.tgp/list.txt";

  // Packed back untouched: no frame changes, not a byte.
  run = RunTool({"pack", Q(list), "-o", QString::fromStdString(file)});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("5 frames") && run.out.contains("no frame changed")) << run.out.toStdString();
  EXPECT_EQ(ReadAll(file), original);

  // Frame 3 edited: it alone changes.
  const fs::path frame = out / "set.tgp/set/03.png";
  ASSERT_TRUE(fs::exists(frame));
  // The new picture keeps width 4, so the widths stay 1 to 5, but it is in the default colour, so
  // frame 3's stored bytes differ.
  WritePicture(frame, 4, 1);
  const fs::path copy = folder.Path() / "copy.tgp";
  WriteFile(copy, original);
  run = RunTool({"pack", Q(list), "-o", QString::fromStdString(file)});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("frame 3 changed")) << run.out.toStdString();
  EXPECT_EQ(Widths(file), (std::vector<int>{1, 2, 3, 4, 5}));
  for (const int kept : {0, 1, 2, 4}) EXPECT_EQ(StoredFrame(file, kept), StoredFrame(copy, kept)) << kept;
  EXPECT_NE(StoredFrame(file, 3), StoredFrame(copy, 3));
}

TEST(PackAsEdit, RawAndRleCodeTheChangedFramesOnly) {
  TempFolder folder;
  const Bytes original = FiveFrames();
  const std::string file = folder.Write("set.tgp", original);
  const fs::path out = folder.Path() / "out";
  ToolRun run = RunTool({"export", QString::fromStdString(file), "--format", "png", "-o", Q(out), "-q"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  WritePicture(out / "set.tgp/set/02.png", 3, 1);
  run = RunTool({"pack", Q(out / "set.tgp/list.txt"), "-o", QString::fromStdString(file), "--rle"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("frame 2 changed")) << run.out.toStdString();
  const OpenedContainer opened = OpenContainer(file);
  ASSERT_EQ(opened.set.frameTable.size(), 5u);
  // With --rle only the changed frame is coded anew, pakFlag 1 in the table; the four unchanged
  // frames keep their stored coding, pakFlag 0.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(opened.set.frameTable[std::size_t(i)].pakFlag, i == 2 ? 1 : 0) << i;
}

TEST(PackAsEdit, FewerFramesOverAFileNeedOverwrite) {
  TempFolder folder;
  const Bytes original = FiveFrames();
  const std::string file = folder.Write("set.tgp", original);
  WritePicture(folder.Path() / "pictures/00.png", 2, 2);
  // The pictures folder holds one picture and no list, so pack would write a one-frame set over a
  // five-frame file; it refuses with exit 1 unless --overwrite is given.
  ToolRun run = RunTool({"pack", Q(folder.Path() / "pictures"), "-o", QString::fromStdString(file)});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains("holds 5 frames and pack would write 1; left as it was (--overwrite replaces it)"))
      << run.err.toStdString();
  EXPECT_EQ(ReadAll(file), original);
  run = RunTool({"pack", Q(folder.Path() / "pictures"), "-o", QString::fromStdString(file), "--overwrite"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(Widths(file), (std::vector<int>{2}));
}

}  // namespace
}  // namespace noxa::test
