// Saving over a file: the whole new file or the old one, never a mixture;
// its mode kept, links followed, and the cases where a rename would do harm
// refused with nothing written.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "format/safe_save.h"
#include "support/fixtures.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

const Bytes kNew = {1, 2, 3, 4, 5};
const Bytes kOld = {9, 9, 9};

// Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
// bits; the stat result is not checked, so a missing path reads as mode 0.
int ModeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return int(info.st_mode & 07777);
}

// The folder holds only what the test put there: no temporary file is left.
std::size_t FilesIn(const fs::path& folder) {
  // The directory iterator counts hidden entries too, so a temporary file left behind under a dot
  // name would raise the count.
  return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(SafeSave, ReplacesAFileWholeKeepingItsMode) {
  TempFolder folder;
  const std::string path = folder.Write("set.tgp", kOld);
  ::chmod(path.c_str(), 0640);
  const SaveResult result = SaveWholeFile(path, kNew);
  ASSERT_TRUE(result.Saved()) << result.error;
  EXPECT_EQ(ReadAll(path), kNew);
  // The old file was set to 0640 before the save, so this shows the mode carried over to the
  // replacement rather than a new file's default.
  EXPECT_EQ(ModeOf(path), 0640);
  EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

TEST(SafeSave, MakesANewFileWithTheUsualMode) {
  TempFolder folder;
  const fs::path path = folder.Path() / "new.taf";
  // With umask 022 a new file's mode is 0666 & ~022 = 0644, the value checked below; the old mask
  // is put back right after the save so the rest of the run keeps it.
  const mode_t mask = ::umask(022);
  const SaveResult result = SaveWholeFile(path.string(), kNew);
  ::umask(mask);
  ASSERT_TRUE(result.Saved()) << result.error;
  EXPECT_EQ(ReadAll(path), kNew);
  EXPECT_EQ(ModeOf(path), 0644);
}

TEST(SafeSave, ThroughASymbolicLinkWritesTheFileItPointsTo) {
  TempFolder folder;
  fs::create_directory(folder.Path() / "real");
  const std::string target = folder.Write("real/set.tgp", kOld);
  const fs::path link = folder.Path() / "link.tgp";
  // The link's target is relative and resolves against the link's own folder, so the save must
  // write real/set.tgp and leave link.tgp as a link rather than a plain file.
  fs::create_symlink("real/set.tgp", link);
  const SaveResult result = SaveWholeFile(link.string(), kNew);
  ASSERT_TRUE(result.Saved()) << result.error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadAll(target), kNew);
  EXPECT_EQ(fs::path(result.written), folder.Path() / "real/set.tgp");
}

TEST(SafeSave, RefusesWhatARenameWouldHarmAndWritesNothing) {
  TempFolder folder;
  const std::string linked = folder.Write("set.tgp", kOld);
  // The second name gives set.tgp a link count of 2, which is the "1 other hard link" the expected
  // message gives.
  fs::create_hard_link(linked, folder.Path() / "other.tgp");
  fs::create_directory(folder.Path() / "folder.tgp");
  const struct {
    const char* name;
    std::string path;
    SaveFailure failure;
    const char* error;
  } cases[] = {
      {"hard link", linked, SaveFailure::OtherHardLinks,
       "the file has 1 other hard link, which would keep the old bytes; nothing written (save under another name)"},
      {"folder", (folder.Path() / "folder.tgp").string(), SaveFailure::NotPlainFile,
       "not a plain file, so it cannot be replaced whole; nothing written"},
      // A folder no file can be made in, even by root.
      {"no temporary file", "/proc/noxa-save-test.tgp", SaveFailure::FolderRefuses, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SaveResult result = SaveWholeFile(c.path, kNew);
    EXPECT_EQ(result.failure, c.failure);
    if (c.error) {
      EXPECT_EQ(result.error, c.error);
    }
    // Every refusal, the /proc one included whose full text is not compared, must say that nothing
    // was written.
    EXPECT_NE(result.error.find("nothing written"), std::string::npos) << result.error;
  }
  EXPECT_EQ(ReadAll(linked), kOld);
  EXPECT_EQ(ReadAll(folder.Path() / "other.tgp"), kOld);
  // Three entries, set.tgp, other.tgp and folder.tgp, so no refused case left a temporary file
  // behind.
  EXPECT_EQ(FilesIn(folder.Path()), 3u);
}

TEST(SafeSave, AnInterruptLeavesTheFileAsItWas) {
  TempFolder folder;
  const std::string path = folder.Write("set.tgp", kOld);
  // The stop flag is already true when the 3 MiB (3 << 20 bytes) save begins, so it must end
  // Interrupted with the old bytes kept and no temporary file left.
  const std::atomic<bool> stop{true};
  const SaveResult result = SaveWholeFile(path, Bytes(3 << 20, 7), &stop);
  EXPECT_EQ(result.failure, SaveFailure::Interrupted);
  EXPECT_EQ(ReadAll(path), kOld);
  EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

}  // namespace
}  // namespace noxa::test
