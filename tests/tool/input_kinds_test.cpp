// What noxatool takes as input, run as processes: every kind of input read
// only when it is a regular file of a size its kind can have, each refusal
// one line that leaves every file as it was; a palette of fewer than 256
// colours; options that need another; and the lines that count.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <fstream>
#include <map>
#include <string_view>

#include "format/reading/open_container.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, so a name inside a folder not yet made can be written. Writes
// in binary mode, so the JASC palette's "\r\n" line ends reach the file as given.
void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Fills a width x height ARGB32 image with one colour and lets Qt pick the format from the path's
// suffix. Returns the path, so a call can sit inside an argument list, as the green picture does
// further down.
fs::path WritePicture(const fs::path& path, int width, int height, QRgb colour = qRgb(0xF8, 0x04, 0x08)) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(colour);
  image.save(Q(path));
  return path;
}

// What `folder` holds: each name, with a checksum of a small file's bytes.
std::map<std::string, std::size_t> Contents(const fs::path& folder) {
  // Keys are names relative to `folder`, so the map of the same folder taken before and after a
  // run compares directly. A file made or removed shows as a key, and a changed small file as a
  // changed hash.
  std::map<std::string, std::size_t> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    // Folders, devices, FIFOs, links and files over 1 MiB get 0 and are never opened: reading
    // /dev/zero or the 3 GiB sparse file would not end soon, and a FIFO with no writer would
    // block. `is_regular_file` comes first, so `file_size` is only asked of regular files.
    if (!entry.is_regular_file() || entry.is_symlink() || entry.file_size() > (1u << 20)) {
      files[name] = 0;
      continue;
    }
    const Bytes bytes = ReadAll(entry.path());
    // The checksum is the standard string hash over the file's bytes seen as characters.
    files[name] = std::hash<std::string_view>()({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  }
  return files;
}

// An input of each kind that is no file to read, by the name `stem.ext`.
struct BadKind {
  const char* name;
  QString says;  // what its one line says
  // Makes the bad input at `folder / name` and returns its path, which replaces %1 in the
  // arguments.
  fs::path (*make)(const fs::path& folder, const std::string& name);
  // Marks the kind whose one line a streamed input need not show, as the loop below checks.
  bool tooLarge = false;
};

const BadKind kBadKinds[] = {
    {"a folder", "is a folder, not a file",
     [](const fs::path& folder, const std::string& name) {
       fs::create_directories(folder / name);
       return folder / name;
     }},
    {"a device", "is a device, not a file",
     [](const fs::path& folder, const std::string& name) {
       // A link to /dev/zero: the tool has to follow the link to see a character device, and
       // reading it whole would never reach an end.
       fs::create_symlink("/dev/zero", folder / name);
       return folder / name;
     }},
    {"a FIFO", "is a FIFO, not a file",
     [](const fs::path& folder, const std::string& name) {
       // The EXPECT inside the lambda still fails the test if the FIFO cannot be made.
       EXPECT_EQ(::mkfifo((folder / name).c_str(), 0600), 0);
       return folder / name;
     }},
    // Sparse: 3 GiB that take no room, past every kind's bound.
    {"a file too large", "bytes, more than",
     [](const fs::path& folder, const std::string& name) {
       std::ofstream(folder / name).put('x');
       // One byte is written, then the file is grown to 3 << 30 = 3221225472 bytes without writing
       // them, so the size shows but no data is stored.
       fs::resize_file(folder / name, std::uintmax_t(3) << 30);
       return folder / name;
     },
     true},
};

TEST(InputKinds, EveryInputIsReadOnlyWhenItIsARegularFileOfItsKindsSize) {
  const struct {
    const char* name;
    const char* extension;  // the input's name ends so, as its kind is told by
    // noxatool's arguments: the input's path as %1, the folder's as %2
    // (the set is set.taf, every output goes to out.*)
    QStringList arguments;
    // A too large file is refused for its size only where the input is read
    // whole; one streamed (a frame set) is refused for its bytes instead.
    bool readWhole = true;
    // A folder is an input of its own kind here (searched, or its pictures).
    bool takesFolders = false;
  } inputs[] = {
      {"edit's FILE", ".taf", {"edit", "%1", "--delete", "0"}},
      {"--replace", ".png", {"edit", "%2/set.taf", "--replace", "0=%1"}},
      {"--insert", ".png", {"edit", "%2/set.taf", "--insert", "1=%2/ok.png,%1"}},
      {"--palette", ".pal", {"edit", "%2/set.taf", "--palette", "%1", "--keep", "indices"}},
      {"--from-sheet", ".json", {"edit", "%2/set.taf", "--from-sheet", "%1", "--resize"}},
      {"a sheet map's image", ".png", {"edit", "%2/set.taf", "--from-sheet", "%2/map.json", "--resize"}},
      {"--dry-run's --palette", ".act", {"edit", "%2/set.taf", "--dry-run", "--palette", "%1", "--keep", "colours"}},
      {"pack's picture", ".png", {"pack", "%2/ok.png", "%1", "-o", "%2/out.tgp"}, true, true},
      {"pack's list", ".txt", {"pack", "%1", "-o", "%2/out.tgp"}, true, true},
      {"pack's map", ".json", {"pack", "%1", "-o", "%2/out.tgp"}, true, true},
      {"a map's sheet in pack", ".png", {"pack", "%2/map.json", "-o", "%2/out.tgp"}},
      {"pack --like", ".taf", {"pack", "%2/ok.png", "--like", "%1", "-o", "%2/out.taf"}, false},
      {"pack --palette", ".taf", {"pack", "%2/ok.png", "--video", "19", "--palette", "%1", "-o", "%2/out.taf"}, false},
      {"export", ".taf", {"export", "%1", "-o", "%2/out", "-q"}, false, true},
      {"export --palette", ".taf", {"export", "%1", "--palette", "%2/out.gpl"}, false},
      {"sheet", ".taf", {"sheet", "%1", "-o", "%2/out.png"}, false},
      {"anim", ".taf", {"anim", "%1", "-o", "%2/out.webp"}, false},
      {"thumbnail", ".taf", {"thumbnail", "-s", "32", "%1", "%2/out.png"}, false},
      {"info", ".taf", {"info", "%1"}, false, true},
  };
  // Each bad kind is tried in each input slot, and each pair runs in a fresh folder so no run sees
  // what an earlier one left.
  for (const BadKind& kind : kBadKinds) {
    for (const auto& input : inputs) {
      SCOPED_TRACE(std::string(input.name) + ", " + kind.name);
      // Where a folder is a valid input of its own, handing one over is not an error, so that pair
      // is skipped.
      if (input.takesFolders && std::string_view(kind.name) == "a folder") continue;
      TempFolder folder;
      const fs::path set = folder.Write("set.taf", MakeTaf(19, {RawFrame(2, 2), RawFrame(3, 1)}));
      // A good 2 x 2 picture for the slots that take one beside the bad input, such as --insert's
      // list and pack's first picture, so that only the bad input can be refused.
      WritePicture(folder.Path() / "ok.png", 2, 2, qRgb(0, 0, 0));
      const fs::path bad = kind.make(folder.Path(), std::string("bad") + input.extension);
      // The map names bad.png, so in "a sheet map's image" and "a map's sheet in pack" the bad
      // input is reached only through the map. It is written before the snapshot, so it counts as
      // a file that must stay.
      WriteText(folder.Path() / "map.json",
                R"({"image": "bad.png", "frames": [{"x": 0, "y": 0, "width": 1, "height": 1}]})");
      // The snapshot is taken after all setup, so only what the tool itself writes, removes or
      // changes can differ.
      const std::map<std::string, std::size_t> before = Contents(folder.Path());
      QStringList arguments;
      for (const QString& argument : input.arguments) {
        // The copy is needed because `replace` changes the string it is called on. %2 becomes the
        // folder, as in "%2/set.taf".
        arguments << QString(argument).replace("%1", Q(bad)).replace("%2", Q(folder.Path()));
      }
      const ToolRun run = RunTool(arguments);
      EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
      // Exactly one newline on stderr: the refusal is a single line.
      EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
      // A streamed input that is too large is refused for its bytes, so its line is checked only
      // for the other kinds.
      if (input.readWhole || !kind.tooLarge) {
        EXPECT_TRUE(run.err.contains(kind.says)) << run.err.toStdString();
      }
      EXPECT_EQ(Contents(folder.Path()), before) << "nothing written, nothing left";
    }
  }
}

// A palette of 16 colours in each kind of palette file a paint program
// writes: colour i is (i * 16, 4, 252).
std::vector<std::pair<std::string, std::string>> SixteenColourPalettes() {
  std::string jasc = "JASC-PAL\r\n0100\r\n16\r\n", gimp = "GIMP Palette\nName: p16\n#\n";
  std::string riff = "RIFF";
  // The RIFF size is 4 ("PAL ") + 8 (the data chunk's header) + 4 (version and count) + 16 * 4
  // (entries) = 80. It is written little-endian as one byte and three zeros, which holds only
  // while the value is below 256.
  for (std::uint32_t value : {4u + 8u + 4u + 16u * 4u}) riff += std::string{char(value), 0, 0, 0};
  riff += "PAL data";
  // Chunk size 4 + 64 = 68, then version 0x0300 and entry count 16, each as two little-endian
  // bytes.
  riff += std::string{char(4 + 16 * 4), 0, 0, 0, 0, 3, 16, 0};
  // An ACT file holds 768 bytes of colours followed by a 16-bit count and a transparency index,
  // 772 bytes in all.
  std::string act(772, '\0');
  for (int i = 0; i < 16; ++i) {
    const std::string rgb = std::to_string(i * 16) + " 4 252";
    jasc += rgb + "\r\n";
    gimp += rgb + "\tIndex " + std::to_string(i) + "\n";
    riff += std::string{char(i * 16), 4, char(252), 0};
    act[std::size_t(i) * 3] = char(i * 16), act[std::size_t(i) * 3 + 1] = 4, act[std::size_t(i) * 3 + 2] = char(252);
  }
  // The big-endian colour count: bytes 768 and 769 read 0 and 16, so 16 colours.
  act[769] = 16;
  return {{"p16.pal", jasc}, {"p16.gpl", gimp}, {"riff16.pal", riff}, {"p16.act", act}};
}

TEST(InputKinds, APaletteOfFewColoursReplacesThoseEntriesAndKeepsTheRest) {
  Palette own{};
  // Every value is below 64, as the palette entries of these sets are. Entry 1, for example, is
  // (8, 15, 22).
  for (std::size_t i = 0; i < own.size(); ++i) own[i] = std::uint8_t((i * 7 + 1) % 64);
  // Indices on both sides of 16: 3 and 200.
  const Bytes original = MakeTaf(19, {{1, 2, 1, {1, 3, 1, 200}}}, &own);
  for (const auto& [name, bytes] : SixteenColourPalettes()) {
    // Both --keep modes must replace just the first 16 entries.
    for (const char* keep : {"indices", "colours"}) {
      SCOPED_TRACE(name + ", --keep " + keep);
      TempFolder folder;
      const std::string file = folder.Write("set.taf", original);
      WriteText(folder.Path() / name, bytes);
      const QStringList arguments = {
          "edit", QString::fromStdString(file), "--palette", Q(folder.Path() / name), "--keep", keep, "--nearest"};
      // The dry run must report the same line as the real run and leave the file byte for byte as
      // it was.
      ToolRun run = RunTool(arguments + QStringList{"--dry-run"});
      ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
      EXPECT_TRUE(run.out.contains("entries 0-15 replaced, 16-255 kept")) << run.out.toStdString();
      EXPECT_EQ(ReadAll(file), original);
      run = RunTool(arguments);
      ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
      EXPECT_TRUE(run.out.contains("entries 0-15 replaced, 16-255 kept")) << run.out.toStdString();
      const OpenedContainer edited = OpenContainer(file);
      ASSERT_TRUE(edited.Recognised());
      for (std::size_t entry = 0; entry < 256; ++entry) {
        const std::uint8_t* at = edited.set.palette.data() + entry * 3;
        // Entries below 16 take the new colour at a quarter of each 8-bit value: entry 5, (80, 4,
        // 252), is stored as (20, 1, 63). Entries from 16 on keep the set's own values.
        const std::array<std::uint8_t, 3> want =
            entry < 16 ? std::array<std::uint8_t, 3>{std::uint8_t(entry * 4), 1, 63}
                       : std::array<std::uint8_t, 3>{own[entry * 3], own[entry * 3 + 1], own[entry * 3 + 2]};
        ASSERT_EQ((std::array<std::uint8_t, 3>{at[0], at[1], at[2]}), want) << "entry " << entry;
      }
    }
  }
}

TEST(InputKinds, AnOptionThatNeedsAnotherIsRefusedWithoutIt) {
  TempFolder folder;
  const Bytes original = MakeTaf(19, {RawFrame(2, 2), RawFrame(3, 1)});
  const std::string file = folder.Write("set.taf", original);
  // 768 bytes, the size of an ACT file that gives all 256 colours with no count after them.
  const std::string palette(768, '\0');
  WriteText(folder.Path() / "p.act", palette);
  const QString act = Q(folder.Path() / "p.act");
  const struct {
    const char* name;
    QStringList arguments;
    QString says;
  } cases[] = {
      {"--keep alone", {"--delete", "0", "--keep", "indices"}, "--keep needs --palette"},
      {"--resize alone", {"--delete", "0", "--resize"}, "--resize needs --from-sheet"},
      {"--nearest alone", {"--delete", "0", "--nearest"}, "--nearest needs --replace, --insert, --from-sheet or"},
      {"--transparent alone", {"--move", "1:0", "--transparent", "#ff00ff"}, "--transparent needs --replace"},
      {"--keep before its --palette", {"--keep", "indices", "--palette", act}, "comes before any --palette"},
      {"--keep twice", {"--palette", act, "--keep", "indices", "--keep", "colours"}, "--keep is given twice"},
      {"a --palette without its own --keep",
       {"--palette", act, "--palette", act, "--keep", "indices"},
       "--palette " + act + " needs --keep indices or --keep colours"},
      {"an unknown option", {"--delete", "0", "--frobnicate"}, "Unknown option 'frobnicate'; see --help"},
  };
  // Each case is a usage error: exit 2, one line on stderr, and the set unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = RunTool(QStringList{"edit", QString::fromStdString(file)} + c.arguments);
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    EXPECT_EQ(ReadAll(file), original);
  }
  // Each --keep for the --palette before it.
  const ToolRun run = RunTool({"edit", QString::fromStdString(file), "--dry-run", "--palette", act, "--keep", "colours",
                               "--nearest", "--palette", act, "--keep", "indices"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("keeping colours; Replace the palette, keeping indices")) << run.out.toStdString();
}

TEST(InputKinds, TheLinesCountAndNumberAsTheSetIs) {
  TempFolder folder;
  const std::string file = folder.Write(
      "set.tgp", MakeTgp({RawFrame(1, 1), RawFrame(2, 1), RawFrame(3, 1), RawFrame(4, 1), RawFrame(5, 1)}));
  const QString set = QString::fromStdString(file);
  // The set has 5 frames, so positions 0 to 5 are valid, 5 being the end. 6 is refused with exit
  // 2.
  ToolRun run = RunTool({"edit", set, "--move", "0:6"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.contains("names frame 6, which the set does not have (it has 5 frames; 5 is the end)"))
      << run.err.toStdString();

  // Reported in the order the frames are put, as given.
  run = RunTool({"edit", set, "--move", "3,1:0"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("(Move frames 3, 1 before frame 0)")) << run.out.toStdString();
  std::vector<int> widths;
  for (const FrameEntry& frame : OpenContainer(file).set.frameTable) widths.push_back(frame.width);
  // Before the move, the widths are 1 to 5 for frames 0 to 4. Frames 3 (width 4) and 1 (width 2)
  // go in front of frame 0, in the order given, and frames 0, 2 and 4 follow. The result is 4, 2,
  // 1, 3, 5.
  EXPECT_EQ(widths, (std::vector<int>{4, 2, 1, 3, 5}));

  // A frame that takes a picture of another size says so.
  const fs::path picture = WritePicture(folder.Path() / "wide.png", 7, 2);
  // These indices act on the set as the move left it: frame 1 is now 2 x 1 and frame 2 is 1 x 1,
  // which the two lines report.
  run = RunTool({"edit", set, "--replace", "1=" + Q(picture), "--replace", "2=" + Q(picture)});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("frame 1 becomes 7 x 2 (was 2 x 1)")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("frame 2 becomes 7 x 2 (was 1 x 1)")) << run.out.toStdString();

  // One colour is one colour.
  Palette palette{};
  // A zeroed palette whose only change is the value at index 3. The 2 x 1 picture is all one
  // green, so the error counts 1 colour covering 2 pixels. No --nearest is given, and the edit
  // fails with exit 1.
  palette[3] = 63;
  const std::string taf = folder.Write("set.taf", MakeTaf(19, {{1, 2, 1, {0, 1}}}, &palette));
  run = RunTool({"edit", QString::fromStdString(taf), "--replace",
                 "0=" + Q(WritePicture(folder.Path() / "green.png", 2, 1, qRgb(0, 200, 0)))});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains("1 colour of the picture is not in the palette (2 pixels)")) << run.err.toStdString();

  // sheet says what it wrote, as the other commands do.
  const QString five = QString::fromStdString(folder.Write(
      "five.tgp", MakeTgp({RawFrame(1, 1), RawFrame(2, 1), RawFrame(3, 1), RawFrame(4, 1), RawFrame(5, 1)})));
  run = RunTool({"sheet", five, "-o", Q(folder.Path() / "sheet.png")});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // The frames are 1 to 5 pixels wide, so one row of them is 1 + 2 + 3 + 4 + 5 = 15 wide. The map
  // is written beside the sheet under the same stem, with .json.
  EXPECT_EQ(run.out.toStdString(), (folder.Path() / "sheet.png").string() +
                                       ": 5 frames on one sheet of 15 x 2; its map " +
                                       (folder.Path() / "sheet.json").string() + "\n");
  run = RunTool(
      {"sheet", five, "-o", Q(folder.Path() / "split.png"), "--max-size", "9", "--padding", "2", "--columns", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out.toStdString(), (folder.Path() / "split-0.png").string() +
                                       " to split-2.png: 5 frames on 3 sheets of at most 9 x 8, each with its map; " +
                                       (folder.Path() / "split.json").string() + " maps them all\n");

  // An unknown command or option is one line, not the help.
  run = RunTool({"frobnicate"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "noxatool: unknown command 'frobnicate'; see noxatool --help\n");
}

}  // namespace
}  // namespace noxa::test
