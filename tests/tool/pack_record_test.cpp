// What pack may write over, and the record an export leaves beside its list:
// pack never writes over its own inputs, replaces a file of other bytes only
// with --overwrite, and packs a list back into the frames it was exported
// from, wherever they have moved since, or not at all.

#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <cstring>
#include <map>

#include "format/lists/export_record.h"
#include "format/tga/tga_header.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

// Every file below `folder` with its bytes.
std::map<fs::path, Bytes> FilesIn(const fs::path& folder) {
  std::map<fs::path, Bytes> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path()] = ReadAll(entry.path());
  }
  return files;
}

// Five 3 x 2 frames, each of its own pixels; with `shared`, the second and
// the fourth alike (frames 1 and 3 share a checksum).
Bytes FiveFrames(bool shared = false) {
  return MakeTgp({RawFrame(3, 2, 0x1000), RawFrame(3, 2, 0x2000), RawFrame(3, 2, 0x3000),
                  RawFrame(3, 2, shared ? 0x2000 : 0x4000), RawFrame(3, 2, 0x5000)});
}

// Each frame of `set` as export writes its TGA, in frame order.
std::vector<Bytes> FramePictures(const fs::path& set, const fs::path& work) {
  static int exports = 0;
  const fs::path out = work / ("frames-" + std::to_string(++exports));
  const ToolRun run = RunTool({"export", Q(set), "-o", Q(out), "--name-width", "3"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(out / set.filename() / set.stem())) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<Bytes> frames;
  for (const fs::path& file : files) frames.push_back(ReadAll(file));
  return frames;
}

// The exported picture with its first pixel made white: another frame.
void Whiten(const fs::path& tga) {
  Bytes bytes = ReadAll(tga);
  bytes[18] = bytes[19] = bytes[20] = 0xFF;
  WriteAll(tga, bytes);
}

TEST(PackRecord, ExportWritesTheRecordBesideTheListWhoseBytesStayAsTheyWere) {
  TempFolder folder;
  const fs::path set = folder.Write("set.tgp", FiveFrames(true));
  const ToolRun run = RunTool({"export", Q(set), "--frames", "1,3-4", "-o", Q(folder.Path() / "out")});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("3 frames, 5 files written")) << run.out.toStdString();
  const fs::path list = folder.Path() / "out/set.tgp/list.txt";
  EXPECT_EQ(ReadText(list), "List file:\nResource:" + fs::absolute(set).string() + "\nNum:3\n" + std::string(51, '*') +
                                "\nset\\01.tga\nset\\03.tga\nset\\04.tga\n");
  std::string error;
  const auto record = ReadExportRecordJson(ReadText(ExportRecordPath(list)), error);
  ASSERT_TRUE(record) << error;
  EXPECT_EQ(ExportRecordPath(list).filename(), "list.source.json");
  EXPECT_EQ(record->source, "set.tgp");
  EXPECT_EQ(record->size, std::int64_t(fs::file_size(set)));
  ASSERT_EQ(record->frames.size(), 3u);
  EXPECT_EQ(record->frames[0].frame, 1);
  EXPECT_EQ(record->frames[1].crc32, record->frames[0].crc32) << "frames 1 and 3 hold the same bytes";
  EXPECT_NE(record->frames[2].crc32, record->frames[0].crc32);
  // The checksum is the CRC-32 of the frame's pakFlag, width and height and
  // its stream as stored: here 6 raw words after a 16-byte header.
  const Bytes bytes = ReadAll(set);
  const std::size_t frame4 = 8 + 4 * (16 + 12) + 16;
  Bytes stored = {0, 0, 3, 0, 2, 0};
  stored.insert(stored.end(), bytes.begin() + std::ptrdiff_t(frame4), bytes.begin() + std::ptrdiff_t(frame4 + 12));
  EXPECT_EQ(record->frames[2].crc32, Crc32(stored.data(), stored.size()));
}

// A modder's trial: a frame exported, the set changed after, the list
// packed back over the set. The picture goes into the frame it came from,
// wherever that frame now is, or the pack is refused and says why.
TEST(PackRecord, AListPacksIntoItsFramesWhereverTheyMovedOrNotAtAll) {
  // clang-format off
  struct Case {
    const char* name;
    const char* exported;
    QStringList change;  // edit options run on the set after the export
    int exitCode;
    int replaced;  // the frame the picture replaced, for exit 0
    const char* says;
  } cases[] = {
      {"unchanged", "2", {}, 0, 2, "frame 2 changed"},
      {"moved to the front", "2", {"--move", "2:0"}, 0, 0, "frame 2 of the export is now frame 0"},
      {"others deleted", "4", {"--delete", "0-1"}, 0, 2, "frame 4 of the export is now frame 2"},
      {"shared bytes, in place", "3", {"--reverse", "0-2"}, 0, 3, "frame 3 changed"},
      {"deleted", "2", {"--delete", "2"}, 1, -1, "frame 2 of the export is in it no more (changed or deleted"},
      {"changed", "2", {"--replace", "2=PICTURE"}, 1, -1, "frame 2 of the export is in it no more"},
      {"shared bytes, moved", "3", {"--move", "0:5"}, 1, -1, "frames 0, 2 hold its bytes alike"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path set = folder.Write("set.tgp", FiveFrames(true));
    const fs::path out = folder.Path() / "out";
    ASSERT_EQ(RunTool({"export", Q(set), "--frames", c.exported, "-o", Q(out)}).exitCode, 0);
    const fs::path picture = out / "set.tgp/set" / ("0" + std::string(c.exported) + ".tga");
    Whiten(picture);
    if (!c.change.isEmpty()) {
      QStringList change = c.change;
      change.replaceInStrings("PICTURE", Q(picture));
      const ToolRun edit = RunTool(QStringList{"edit", Q(set)} + change);
      ASSERT_EQ(edit.exitCode, 0) << edit.err.toStdString();
    }
    const Bytes before = ReadAll(set);
    const std::vector<Bytes> framesBefore = FramePictures(set, folder.Path());
    const ToolRun run = RunTool({"pack", Q(out / "set.tgp"), "-o", Q(set)});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_TRUE((run.out + run.err).contains(c.says)) << (run.out + run.err).toStdString();
    if (c.exitCode != 0) {
      EXPECT_EQ(ReadAll(set), before) << "nothing written";
      EXPECT_TRUE(run.err.contains("nothing written")) << run.err.toStdString();
      continue;
    }
    std::vector<Bytes> expected = framesBefore;
    expected[std::size_t(c.replaced)] = ReadAll(picture);
    EXPECT_EQ(FramePictures(set, folder.Path()), expected) << "the picture's frame replaced, no other";
  }
}

// A list with no record (an older export, or one made by hand) packs by the
// numbers in its names, as pack always did.
TEST(PackRecord, AListWithoutItsRecordPacksByTheNumbersItsNamesGive) {
  TempFolder folder;
  const fs::path set = folder.Write("set.tgp", FiveFrames());
  const fs::path out = folder.Path() / "out";
  ASSERT_EQ(RunTool({"export", Q(set), "--frames", "2", "-o", Q(out)}).exitCode, 0);
  fs::remove(out / "set.tgp/list.source.json");
  ASSERT_EQ(RunTool({"edit", Q(set), "--move", "2:0"}).exitCode, 0);
  Whiten(out / "set.tgp/set/02.tga");
  const std::vector<Bytes> framesBefore = FramePictures(set, folder.Path());
  const ToolRun run = RunTool({"pack", Q(out / "set.tgp"), "-o", Q(set)});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  std::vector<Bytes> expected = framesBefore;
  expected[2] = ReadAll(out / "set.tgp/set/02.tga");
  EXPECT_EQ(FramePictures(set, folder.Path()), expected);
}

// The page's ZIP of frames names the file alone ("Resource:set.tgp") under
// a folder of its own ("set-tgp/"), to be unpacked beside the file; a list
// whose folders moved since the export is found the same way.
TEST(PackRecord, TheSourceIsFoundBesideTheListsFolderWhenItsNameLeadsNowhere) {
  TempFolder folder;
  const fs::path set = folder.Path() / "game/set.tgp";
  WriteAll(set, FiveFrames());
  const fs::path out = folder.Path() / "out";
  ASSERT_EQ(RunTool({"export", Q(set), "-o", Q(out)}).exitCode, 0);
  for (const char* resource : {"set.tgp", "C:\\old\\game\\set.tgp", "/gone/game/set.tgp"}) {
    SCOPED_TRACE(resource);
    const fs::path unpacked = folder.Path() / "game/set-tgp";
    fs::remove_all(unpacked);
    fs::copy(out / "set.tgp", unpacked, fs::copy_options::recursive);
    std::string list = ReadText(unpacked / "list.txt");
    list.replace(list.find("Resource:") + 9, list.find("\nNum:") - list.find("Resource:") - 9, resource);
    WriteAll(unpacked / "list.txt", Bytes(list.begin(), list.end()));
    const Bytes before = ReadAll(set);
    ToolRun run = RunTool({"pack", Q(unpacked / "list.txt"), "-o", Q(set)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("no frame changed")) << run.out.toStdString();
    EXPECT_EQ(ReadAll(set), before) << "an edit of set.tgp, its unread bytes kept";

    Whiten(unpacked / "set/03.tga");
    run = RunTool({"pack", Q(unpacked / "list.txt"), "-o", Q(set)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("frame 3 changed")) << run.out.toStdString();
    EXPECT_EQ(FramePictures(set, folder.Path())[3], ReadAll(unpacked / "set/03.tga"));
    WriteAll(set, FiveFrames());
  }
}

// A record that is not ours stops the pack with one line naming it, before
// anything is written: its frames cannot be told without it.
TEST(PackRecord, ARecordThatCannotBeReadIsRefusedWithALine) {
  // clang-format off
  struct Case {
    const char* text;  // nullptr: a folder in the record's place
    const char* says;
  } cases[] = {
      {"{\"source\": \"set.tgp\", \"size\": 1, \"frames\": [", "not JSON ("},
      {"[]", "not an export's record (it needs \"source\", \"size\" and \"frames\")"},
      {"{\"source\": \"set.tgp\", \"size\": -1, \"frames\": []}", "it needs \"source\", \"size\" and \"frames\""},
      {"{\"source\": \"set.tgp\", \"size\": 1, \"frames\": [{\"frame\": 2, \"crc32\": \"0a1b2c3\"}]}",
       "entry 0 of its frames has no \"frame\" number or \"crc32\" of 8 hex digits"},
      {"{\"source\": \"set.tgp\", \"size\": 1, \"frames\": [{\"frame\": 40000, \"crc32\": \"0a1b2c3d\"}]}",
       "entry 0 of its frames has no \"frame\" number"},
      {"{\"source\": \"set.tgp\", \"size\": 1, \"frames\": [{\"frame\": 2, \"crc32\": \"0a1b2c3d\"}, "
       "{\"frame\": 2, \"crc32\": \"0a1b2c3d\"}]}", "it names frame 2 twice"},
      {nullptr, "is a folder, not a file"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    TempFolder folder;
    const fs::path set = folder.Write("set.tgp", FiveFrames());
    ASSERT_EQ(RunTool({"export", Q(set), "--frames", "2", "-o", Q(folder.Path() / "out")}).exitCode, 0);
    const fs::path record = folder.Path() / "out/set.tgp/list.source.json";
    fs::remove(record);
    if (c.text) {
      WriteAll(record, Bytes(c.text, c.text + std::strlen(c.text)));
    } else {
      fs::create_directory(record);
    }
    Whiten(folder.Path() / "out/set.tgp/set/02.tga");
    const ToolRun run = RunTool({"pack", Q(folder.Path() / "out/set.tgp"), "-o", Q(set)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("noxatool: " + Q(record) + ": ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_EQ(ReadAll(set), FiveFrames());
  }
}

// Each run on a fresh copy: what pack may not write over is left byte for
// byte, nothing else appears, the line says why and the exit code is the
// table's, with --overwrite and without.
TEST(PackRecord, PackNeverWritesOverItsInputsNorOverOtherBytesUnasked) {
  // clang-format off
  struct Case {
    const char* name;
    QStringList inputs;    // relative to the folder
    const char* output;
    int exitCode, withOverwrite;
    const char* says;
  } cases[] = {
      {"a file of other bytes", {"out/set.tgp"}, "other.tgp", 1, 0,
       "other.tgp: exists with other bytes; left as it was (--overwrite replaces it)"},
      {"a picture it packs", {"out/set.tgp"}, "out/set.tgp/set/01.tga", 2, 2,
       "is one of pack's own inputs (a picture it packs); left as it was"},
      {"a picture named alone", {"out/set.tgp/set/01.tga", "out/set.tgp/set/02.tga"}, "out/set.tgp/set/02.tga", 2, 2,
       "out/set.tgp/set/02.tga: is one of pack's own inputs (a picture it packs)"},
      {"its list", {"out/set.tgp/list.txt"}, "out/set.tgp/list.txt", 2, 2, "(its list)"},
      {"its list's record", {"out/set.tgp"}, "out/set.tgp/list.source.json", 2, 2, "(its list's record)"},
      {"a sheet's map", {"sheet.json"}, "sheet.json", 2, 2, "(a sheet's map it reads)"},
      {"a sheet's picture", {"sheet.json"}, "sheet.png", 2, 2, "(a sheet it cuts frames from)"},
      {"its source as exported, packed anew", {"out/set.tgp", "--quantize"}, "set.tgp", 0, 0, ""},
      {"its source after its frames moved, packed anew", {"out/set.tgp", "--quantize"}, "set.tgp", 1, 0,
       "set.tgp: changed since the export (frame 0 of the export is now frame 4; frame 1 of the export is now "
       "frame 0; "},
      {"its source after its frames moved, every frame listed", {"out/set.tgp"}, "set.tgp", 1, 0,
       "frame 4 of the export is now frame 3); left as it was (--overwrite replaces it)"},
  };
  // clang-format on
  for (const Case& c : cases) {
    for (const bool overwrite : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (overwrite ? ", --overwrite" : ""));
      TempFolder folder;
      const fs::path set = folder.Write("set.tgp", FiveFrames());
      folder.Write("other.tgp", MakeTgp({RawFrame(1, 1)}));
      ASSERT_EQ(RunTool({"export", Q(set), "-o", Q(folder.Path() / "out")}).exitCode, 0);
      ASSERT_EQ(RunTool({"sheet", Q(set), "-o", Q(folder.Path() / "sheet.png")}).exitCode, 0);
      if (std::string(c.name).find("moved") != std::string::npos) {
        ASSERT_EQ(RunTool({"edit", Q(set), "--move", "0:5"}).exitCode, 0);
      }
      Whiten(folder.Path() / "out/set.tgp/set/02.tga");
      const std::map<fs::path, Bytes> before = FilesIn(folder.Path());
      QStringList arguments{"pack"};
      for (const QString& input : c.inputs) {
        arguments << (input.startsWith("--") ? input : Q(folder.Path() / input.toStdString()));
      }
      arguments << "-o" << Q(folder.Path() / c.output);
      if (overwrite) arguments << "--overwrite";
      const ToolRun run = RunTool(arguments);
      const int exitCode = overwrite ? c.withOverwrite : c.exitCode;
      EXPECT_EQ(run.exitCode, exitCode) << run.err.toStdString();
      if (exitCode == 0) continue;
      EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
      EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
      EXPECT_EQ(FilesIn(folder.Path()), before) << "nothing written, nothing left";
    }
  }
}

// A new file is named for its kind; a file edited in place, or packed back
// over as the list's source, keeps its name whatever kind it names.
TEST(PackRecord, ANewFileUnderAnotherKindsExtensionIsRefused) {
  TempFolder folder;
  const fs::path set = folder.Write("set.tgp", FiveFrames());
  const fs::path misnamed = folder.Write("misnamed.tbf", FiveFrames());
  const fs::path frames = folder.Path() / "out/set.tgp/set";
  const fs::path tbf = folder.Write("one.tbf", MakeTbf(RawFrame(2, 2)));
  ASSERT_EQ(RunTool({"export", Q(set), "-o", Q(folder.Path() / "out")}).exitCode, 0);
  ASSERT_EQ(RunTool({"export", Q(misnamed), "-o", Q(folder.Path() / "out")}).exitCode, 0);
  const QString list = Q(folder.Path() / "out/set.tgp");
  // clang-format off
  struct Case {
    QStringList arguments;
    int exitCode;
    const char* says;  // on standard error, for a refusal
    const char* written;  // the file written, for exit 0
  } cases[] = {
      {{"edit", Q(set), "--delete", "0", "-o", "x.tbf"}, 2, "edit: -o x.tbf: the set is a TGP file; name it .tgp", ""},
      {{"edit", Q(set), "--delete", "0", "-o", "x.taf"}, 2, "name it .tgp", ""},
      {{"edit", Q(tbf), "--replace", "0=" + Q(tbf), "-o", "x.tgp"}, 2, "the set is a TBF file; name it .tbf", ""},
      {{"pack", list, "-o", "x.tbf"}, 2, "pack: -o x.tbf: a TBF file holds one picture and pack has 5; name it .tgp", ""},
      {{"pack", Q(frames / "00.tga"), Q(frames / "01.tga"), "-o", "x.tbf"}, 2, "pack has 2; name it .tgp or .taf", ""},
      {{"edit", Q(set), "--delete", "0", "-o", "x.TGP"}, 0, "", "x.TGP"},
      {{"pack", Q(folder.Path() / "out/misnamed.tbf"), "-o", Q(misnamed)}, 0, "", "misnamed.tbf"},
      {{"edit", Q(misnamed), "--delete", "0"}, 0, "", "misnamed.tbf"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    QProcess process;
    process.setWorkingDirectory(Q(folder.Path()));
    process.start(NOXATOOL_PATH, c.arguments);
    process.waitForFinished(60000);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), c.exitCode) << err.toStdString();
    EXPECT_TRUE(err.contains(c.says)) << err.toStdString();
    EXPECT_FALSE(fs::exists(folder.Path() / "x.tbf") || fs::exists(folder.Path() / "x.taf"));
    if (c.exitCode != 0) continue;
    const Bytes written = ReadAll(folder.Path() / c.written);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 4), Bytes({'N', 'G', 'S', 0})) << "a TGP still";
  }
}

}  // namespace
}  // namespace noxa::test
