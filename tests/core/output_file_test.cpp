// Output files written whole or not at all, and the cause of a failure.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "format/output_file.h"
#include "support/fixtures.h"

namespace noxa {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(OutputFile, WholeOrNothingAppearsUnderItsNameOnlyWhenComplete) {
  test::TempFolder folder;
  const fs::path path = folder.Path() / "04.tga";
  OutputFile out(path.string(), OutputMode::WholeOrNothing);
  ASSERT_TRUE(out.IsOpen());
  out.Write("half", 4);
  EXPECT_FALSE(fs::exists(path)) << "nothing under the real name while writing";
  EXPECT_EQ(fs::path(out.WritingPath()).parent_path(), folder.Path()) << "beside it, so the rename stays on one disk";
  EXPECT_EQ(fs::path(out.WritingPath()).filename().string().front(), '.');
  out.Write(" and the rest", 13);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(test::ReadAll(path),
            test::Bytes(std::string_view("half and the rest").begin(), std::string_view("half and the rest").end()));
  EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"04.tga"});
}

// An export stopped half-way through a file (it gave up, or was
// interrupted) leaves neither a short file nor its temporary one, and an
// older file of that name as it was.
TEST(OutputFile, WriteStoppedHalfWayLeavesNothingBehind) {
  test::TempFolder folder;
  const std::string older = folder.Write("03.tga", {1, 2, 3});
  {
    OutputFile fresh((folder.Path() / "04.tga").string(), OutputMode::WholeOrNothing);
    OutputFile replacing(older, OutputMode::WholeOrNothing);
    fresh.Write("half", 4);
    replacing.Write("half", 4);
  }
  EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"03.tga"});
  EXPECT_EQ(test::ReadAll(older), (test::Bytes{1, 2, 3}));
}

TEST(OutputFile, FailuresNameTheirCause) {
  test::TempFolder folder;
  OutputFile missingFolder((folder.Path() / "no/such/04.tga").string(), OutputMode::WholeOrNothing);
  EXPECT_FALSE(missingFolder.IsOpen());
  EXPECT_EQ(missingFolder.ErrorNumber(), ENOENT);
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  OutputFile full("/dev/full");
  std::vector<char> frame(1 << 20, 'x');
  full.Write(frame.data(), frame.size());
  EXPECT_FALSE(full.Close());
  EXPECT_EQ(full.ErrorNumber(), ENOSPC);
}

TEST(OutputFile, AbandonedFileLeavesNothingAndNoError) {
  test::TempFolder folder;
  OutputFile out((folder.Path() / "04.tga").string(), OutputMode::WholeOrNothing);
  out.Write("half", 4);
  out.Abandon();
  EXPECT_FALSE(out.IsOpen());
  EXPECT_EQ(out.ErrorNumber(), 0);
  EXPECT_TRUE(NamesIn(folder.Path()).empty());
}

// A device cannot be replaced by a rename (nor should it be): it is written
// in place, and a full one says so.
TEST(OutputFile, DevicesAreWrittenInPlace) {
  if (!fs::exists("/dev/null") || !fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/null or /dev/full here";
  OutputFile null("/dev/null", OutputMode::WholeOrNothing);
  EXPECT_EQ(null.WritingPath(), "/dev/null");
  null.Write("frame", 5);
  EXPECT_TRUE(null.Close());
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  OutputFile full("/dev/full", OutputMode::WholeOrNothing);
  full.Write("frame", 5);
  EXPECT_FALSE(full.Close());
  EXPECT_TRUE(full.DiskFull());
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace noxa
