// noxatool export and info on a disk that cannot take the export, a disk
// that fills half-way, and a small file whose frame table points many times
// at one large frame.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <atomic>
#include <fstream>

#include "support/fixtures.h"
#include "tool/container_export.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

std::string WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path.string();
}

QStringList Lines(const QString& text) { return text.split('\n', Qt::SkipEmptyParts); }

// 131 KB: one coded 4000 x 4000 frame whose run ends early, and an offset
// table of 32767 rows that all point at it: exported, 1.5 TB of TGA files.
Bytes HostileTgp() {
  Bytes out = {'N', 'G', 'S', 0, 0xEE, 0xEE};
  PutLe16(out, 32767);
  const Bytes header = FrameHeaderBytes({1, 4000, 4000, {}});
  out.insert(out.end(), header.begin(), header.end());
  const Bytes stream = Words({0x7FFF, 0x1234});
  out.insert(out.end(), stream.begin(), stream.end());
  for (int i = 0; i < 32767; ++i) PutLe32(out, 8);
  return out;
}

// A disk of a given size.
class DiskOfSize : public FreeSpace {
 public:
  explicit DiskOfSize(std::int64_t bytes) : bytes_(bytes) {}
  std::optional<std::int64_t> FreeBytes(const fs::path&) override { return bytes_; }

 private:
  std::int64_t bytes_;
};

// Two frames of 2 x 2: TGA files of 30 bytes, a list of a header and two
// lines, and the list's record. One byte short and nothing is written; the
// error gives both figures.
TEST(ExportDiskSpace, ExportThatDoesNotFitWritesNothing) {
  TempFolder folder;
  const fs::path input = WriteFile(folder.Path() / "two.tgp", MakeTgp({RawFrame(2, 2), RawFrame(2, 2)}));
  const std::int64_t list = std::int64_t(("List file:\nResource:" + input.string() + "\nNum:2\n").size()) + 52;
  tool::ExportOptions unlimited;
  unlimited.outputFolder = folder.Path() / "unlimited";
  tool::ExportProgress counted;
  ASSERT_TRUE(tool::ExportContainer({input, ""}, unlimited, counted).errors.empty());
  const auto record = std::int64_t(fs::file_size(unlimited.outputFolder / "two.tgp/list.source.json"));
  const std::int64_t needed = list + 2 * std::int64_t(std::string("two\\01.tga\n").size()) + 2 * 30 + record;
  for (const std::int64_t free : {needed, needed - 1}) {
    SCOPED_TRACE(free);
    const fs::path out = folder.Path() / ("out" + std::to_string(free));
    DiskOfSize disk(free);
    tool::ExportOptions options;
    options.outputFolder = out;
    options.disk = &disk;
    tool::ExportProgress progress;
    const tool::ExportResult result = tool::ExportContainer({input, ""}, options, progress);
    if (free == needed) {
      EXPECT_TRUE(result.errors.empty());
      EXPECT_EQ(result.framesWritten, 2);
      continue;
    }
    EXPECT_EQ(result.errors, std::vector<std::string>{"needs " + std::to_string(needed) + " bytes on disk but " +
                                                      (out / "two.tgp").string() + " has " + std::to_string(free) +
                                                      " bytes free; nothing written"});
    EXPECT_FALSE(fs::exists(out));
  }
}

// The real disk cannot take 1.5 TB: one line names the file and the
// figures, nothing is written, the other input is exported, exit 1.
TEST(ExportDiskSpace, SmallFileClaimingTerabytesIsRefusedAndTheOtherInputsGoOn) {
  TempFolder folder;
  WriteFile(folder.Path() / "hostile.tgp", HostileTgp());
  WriteFile(folder.Path() / "fine.tgp", MakeTgp({RawFrame(2, 2)}));
  const fs::path out = folder.Path() / "out";
  const ToolRun run =
      RunTool({"export", Q(folder.Path() / "hostile.tgp"), Q(folder.Path() / "fine.tgp"), "-o", Q(out), "--quiet"});
  EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
  const QStringList errors = Lines(run.err).filter("needs");
  ASSERT_EQ(errors.size(), 1) << run.err.toStdString();
  EXPECT_TRUE(
      errors[0].contains(QRegularExpression("hostile.tgp: needs 15\\d{11} bytes on disk but .* has \\d+ "
                                            "bytes free; nothing written")))
      << errors[0].toStdString();
  EXPECT_FALSE(fs::exists(out / "hostile.tgp"));
  EXPECT_TRUE(fs::exists(out / "fine.tgp" / "fine" / "00.tga"));
}

// /dev/full refuses every write with ENOSPC: the export of that file ends
// at the frame that met it with one line; the list names the frames before.
TEST(ExportDiskSpace, FullDiskEndsTheFileWithOneLine) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TempFolder folder;
  const fs::path input = WriteFile(folder.Path() / "four.tgp",
                                   MakeTgp({RawFrame(2, 2), RawFrame(100, 50), RawFrame(2, 2), RawFrame(2, 2)}));
  const fs::path frames = folder.Path() / "out" / "four.tgp" / "four";
  fs::create_directories(frames);
  fs::create_symlink("/dev/full", frames / "01.tga");
  const ToolRun run = RunTool({"export", Q(input), "-o", Q(folder.Path() / "out"), "--quiet", "--overwrite"});
  EXPECT_EQ(run.exitCode, 1);
  const QStringList errors = Lines(run.err);
  ASSERT_EQ(errors.size(), 1) << run.err.toStdString();
  EXPECT_TRUE(errors[0].contains("four.tgp") && errors[0].contains("the disk is full") &&
              errors[0].contains("No space left on device"))
      << errors[0].toStdString();
  EXPECT_FALSE(fs::exists(frames / "02.tga"));
  const Bytes list = ReadAll(folder.Path() / "out" / "four.tgp" / "list.txt");
  EXPECT_TRUE(std::string(list.begin(), list.end()).ends_with("*\nfour\\00.tga\n"));
}

// Info reads the hostile table once per distinct row and says that the rows
// point at one frame, and where a chain of records loops back on itself.
TEST(ExportDiskSpace, InfoReportsRowsThatPointAtOneAnother) {
  TempFolder folder;
  const fs::path hostile = WriteFile(folder.Path() / "hostile.tgp", HostileTgp());
  Bytes loop = MakeTaf(16, {RawFrame(2, 2)}, nullptr, 0, 300);
  loop[787 + 6] = 787 & 0xFF, loop[787 + 7] = 787 >> 8, loop[787 + 8] = 0, loop[787 + 9] = 0;  // next: itself
  const fs::path looping = WriteFile(folder.Path() / "loop.taf", loop);
  const ToolRun tgp = RunTool({"info", Q(hostile)});
  EXPECT_TRUE(tgp.out.contains("32766 frames share the frame header of an earlier frame")) << tgp.out.toStdString();
  const ToolRun taf = RunTool({"info", Q(looping)});
  EXPECT_TRUE(taf.out.contains("the record chain loops back")) << taf.out.toStdString();
}

}  // namespace
}  // namespace noxa::test
