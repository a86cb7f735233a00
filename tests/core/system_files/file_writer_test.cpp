// The one writer: the whole new file or the old one, never a mixture; mode
// kept, links followed; every case where a rename would do harm, or the file
// is no longer the one read, refused with nothing written and nothing left
// in the folder; a check that decides the same without writing; batches put
// in place at once.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "support/fixtures.h"
#include "system_files/file_writer.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

const Bytes kNew = {1, 2, 3, 4, 5};
const Bytes kOld = {9, 9, 9};

int ModeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return int(info.st_mode & 07777);
}

std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Takes the writer's test hook away when the test ends.
struct Hook {
  explicit Hook(std::function<void(const std::string&)> hook) { SetWriterTestHook(std::move(hook)); }
  ~Hook() { SetWriterTestHook({}); }
};

// A process number no process has: a child's, once it has ended.
long GonePid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return long(child);
}

TEST(FileWriter, ReplacesAFileWholeKeepingItsMode) {
  TempFolder folder;
  const std::string path = folder.Write("set.tgp", kOld);
  ::chmod(path.c_str(), 0600);
  const WriteResult result = WriteWhole(path, kNew);
  ASSERT_TRUE(result.Written()) << result.error;
  EXPECT_EQ(ReadAll(path), kNew);
  EXPECT_EQ(ModeOf(path), 0600);
  EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"set.tgp"});
}

TEST(FileWriter, MakesANewFileWithTheUsualModeFromItsParts) {
  TempFolder folder;
  const fs::path path = folder.Path() / "new.taf";
  const mode_t mask = ::umask(022);
  const Bytes head = {1, 2}, tail = {3, 4, 5};
  const WriteResult result = WriteWhole(path.string(), {head, tail});
  ::umask(mask);
  ASSERT_TRUE(result.Written()) << result.error;
  EXPECT_EQ(ReadAll(path), kNew);
  EXPECT_EQ(ModeOf(path), 0644);
}

TEST(FileWriter, ThroughASymbolicLinkWritesTheFileItPointsTo) {
  TempFolder folder;
  fs::create_directory(folder.Path() / "real");
  const std::string target = folder.Write("real/set.tgp", kOld);
  const fs::path link = folder.Path() / "link.tgp";
  fs::create_symlink("real/set.tgp", link);
  const WriteResult result = WriteWhole(link.string(), kNew);
  ASSERT_TRUE(result.Written()) << result.error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadAll(target), kNew);
  EXPECT_EQ(fs::path(result.written), folder.Path() / "real/set.tgp");
}

// The temporary file has no name until it is whole: while the bytes are
// written the folder holds the old file alone.
TEST(FileWriter, TheNewBytesHaveNoNameUntilWhole) {
  TempFolder folder;
  const std::string path = folder.Write("set.tgp", kOld);
  std::set<std::string> seen;
  const Hook hook([&](const std::string&) { seen = NamesIn(folder.Path()); });
  ASSERT_TRUE(WriteWhole(path, Bytes(1 << 20, 7)).Written());
  EXPECT_EQ(seen, std::set<std::string>{"set.tgp"});
  EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"set.tgp"});
}

// Each refusal, written for and only checked for (a dry run), decides the
// same, writes nothing and leaves nothing in the folder.
TEST(FileWriter, RefusesWhatWouldDoHarmAndWritesNothing) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* name;
    WriteFailure failure;
    const char* says;
    // Makes the case in `folder` and returns the path to write; may set `held`.
    std::function<std::string(const fs::path& folder, std::optional<HeldFile>& held)> make;
  };
  const Case cases[] = {
      {"hard link", WriteFailure::OtherHardLinks,
       "the file has 1 other hard link, which would keep the old bytes; nothing written (save under another name)",
       [](const fs::path& folder, std::optional<HeldFile>&) {
         fs::create_hard_link(folder / "set.tgp", folder / "other.tgp");
         return (folder / "set.tgp").string();
       }},
      {"write-protected", WriteFailure::WriteProtected, "is write-protected",
       [](const fs::path& folder, std::optional<HeldFile>&) {
         ::chmod((folder / "set.tgp").c_str(), 0444);
         return (folder / "set.tgp").string();
       }},
      {"a folder", WriteFailure::NotPlainFile, "not a plain file, so it cannot be replaced whole; nothing written",
       [](const fs::path& folder, std::optional<HeldFile>&) {
         fs::create_directory(folder / "folder.tgp");
         return (folder / "folder.tgp").string();
       }},
      {"a device not allowed in place", WriteFailure::NotPlainFile, "not a plain file",
       [](const fs::path&, std::optional<HeldFile>&) { return std::string("/dev/null"); }},
      // A folder no file can be made in, even by root.
      {"folder takes no file", WriteFailure::FolderRefuses, "does not take a temporary file",
       [](const fs::path&, std::optional<HeldFile>&) { return std::string("/proc/noxa-writer-test.tgp"); }},
      // Another name in the same folder would fare no better.
      {"missing folder", WriteFailure::FolderRefuses, "; nothing written (save it in another folder)",
       [](const fs::path& folder, std::optional<HeldFile>&) { return (folder / "no/such/set.tgp").string(); }},
      {"changed since read", WriteFailure::ChangedSinceRead, "changed since it was read; nothing written",
       [](const fs::path& folder, std::optional<HeldFile>& held) {
         held.emplace((folder / "set.tgp").string());
         std::ofstream(folder / "set.tgp", std::ios::app) << "more";
         return (folder / "set.tgp").string();
       }},
      {"replaced since read", WriteFailure::ChangedSinceRead, "changed since it was read",
       [](const fs::path& folder, std::optional<HeldFile>& held) {
         held.emplace((folder / "set.tgp").string());
         std::ofstream(folder / "new.tgp") << "abc";
         fs::rename(folder / "new.tgp", folder / "set.tgp");
         return (folder / "set.tgp").string();
       }},
      {"deleted since read", WriteFailure::DeletedSinceRead, "deleted since it was read; nothing written",
       [](const fs::path& folder, std::optional<HeldFile>& held) {
         held.emplace((folder / "set.tgp").string());
         fs::remove(folder / "set.tgp");
         return (folder / "set.tgp").string();
       }},
  };
  for (const Case& c : cases) {
    for (const bool checkOnly : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (checkOnly ? ", checked only" : ""));
      TempFolder folder;
      folder.Write("set.tgp", kOld);
      std::optional<HeldFile> held;
      const std::string path = c.make(folder.Path(), held);
      const std::set<std::string> before = NamesIn(folder.Path());
      const Bytes was = fs::exists(folder.Path() / "set.tgp") ? ReadAll(folder.Path() / "set.tgp") : Bytes{};
      WriteOptions options;
      options.checkOnly = checkOnly;
      options.readFirst = held ? &*held : nullptr;
      const WriteResult result = WriteWhole(path, kNew, options);
      EXPECT_EQ(result.failure, c.failure);
      EXPECT_TRUE(result.Refused());
      EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
      EXPECT_NE(result.error.find("nothing written"), std::string::npos) << result.error;
      EXPECT_EQ(NamesIn(folder.Path()), before);
      if (fs::exists(folder.Path() / "set.tgp")) {
        EXPECT_EQ(ReadAll(folder.Path() / "set.tgp"), was);
      }
      ::chmod((folder.Path() / "set.tgp").c_str(), 0644);
    }
  }
  // A folder without write rights: root may write there all the same.
  if (!root) {
    TempFolder folder;
    const std::string path = folder.Write("set.tgp", kOld);
    ::chmod(folder.Path().c_str(), 0555);
    const WriteResult result = WriteWhole(path, kNew);
    ::chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(result.failure, WriteFailure::FolderRefuses);
    EXPECT_EQ(ReadAll(path), kOld);
  }
}

// A check that passes writes nothing either.
TEST(FileWriter, ACheckThatPassesWritesNothing) {
  TempFolder folder;
  const std::string path = folder.Write("set.tgp", kOld);
  WriteOptions options;
  options.checkOnly = true;
  EXPECT_TRUE(WriteWhole(path, kNew, options).Written());
  options.makeFolder = true;
  EXPECT_TRUE(WriteWhole((folder.Path() / "new/deeper/set.tgp").string(), kNew, options).Written());
  EXPECT_EQ(ReadAll(path), kOld);
  EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"set.tgp"});
}

// The file rewritten by another program after the new bytes are whole and
// before the rename: the writer finds it and leaves the other's bytes.
TEST(FileWriter, AFileRewrittenBeforeTheRenameIsLeftAsTheOtherWroteIt) {
  TempFolder folder;
  const std::string path = folder.Write("set.tgp", kOld);
  const HeldFile held(path);
  ASSERT_TRUE(held.Held());
  const Hook hook([&](const std::string&) { std::ofstream(path, std::ios::binary) << "other"; });
  WriteOptions options;
  options.readFirst = &held;
  const WriteResult result = WriteWhole(path, kNew, options);
  EXPECT_EQ(result.failure, WriteFailure::ChangedSinceRead);
  EXPECT_EQ(ReadAll(path), (Bytes{'o', 't', 'h', 'e', 'r'}));
  EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"set.tgp"});
}

// A file the window shows for long lets go of its lock once read: another
// program's write of it goes through at once, and the window's own write
// afterwards finds that change.
TEST(FileWriter, AFileLetGoIsWrittenByOthersAndTheChangeFound) {
  TempFolder folder;
  const std::string path = folder.Write("set.tgp", kOld);
  HeldFile shown(path);
  shown.LetGo();
  const HeldFile other(path);
  WriteOptions theirs;
  theirs.readFirst = &other;
  ASSERT_TRUE(WriteWhole(path, Bytes{'o', 't', 'h', 'e', 'r'}, theirs).Written());
  WriteOptions mine;
  mine.readFirst = &shown;
  EXPECT_EQ(WriteWhole(path, kNew, mine).failure, WriteFailure::ChangedSinceRead);
  EXPECT_EQ(ReadAll(path), (Bytes{'o', 't', 'h', 'e', 'r'}));
}

TEST(FileWriter, TheFileReadIsWrittenWhenNothingChanged) {
  TempFolder folder;
  const std::string path = folder.Write("set.tgp", kOld);
  const HeldFile held(path);
  WriteOptions options;
  options.readFirst = &held;
  ASSERT_TRUE(WriteWhole(path, kNew, options).Written());
  EXPECT_EQ(ReadAll(path), kNew);
}

TEST(FileWriter, AnInterruptLeavesTheFileAsItWas) {
  TempFolder folder;
  const std::string path = folder.Write("set.tgp", kOld);
  const std::atomic<bool> stop{true};
  WriteOptions options;
  options.stop = &stop;
  const WriteResult result = WriteWhole(path, Bytes(3 << 20, 7), options);
  EXPECT_EQ(result.failure, WriteFailure::Interrupted);
  EXPECT_EQ(ReadAll(path), kOld);
  EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"set.tgp"});
}

// The first write into a folder removes the temporary files of processes
// that are gone, and only those.
TEST(FileWriter, StaleTemporariesOfGoneProcessesAreRemoved) {
  TempFolder folder;
  const std::string gone = ".set.tgp.part-" + std::to_string(GonePid()) + "-0";
  const std::string living = ".set.tgp.part-" + std::to_string(::getppid()) + "-3";
  for (const std::string& name : {gone, living, std::string(".notes.part-x-1"), std::string("set.tgp")}) {
    folder.Write(name, kOld);
  }
  ASSERT_TRUE(WriteWhole((folder.Path() / "set.tgp").string(), kNew).Written());
  EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{living, ".notes.part-x-1", "set.tgp"}));
}

// A device cannot be replaced by a rename (nor should it be): where the
// caller allows it, it takes the bytes in place, and a full one says so.
TEST(FileWriter, DevicesTakeTheBytesInPlaceWhereAllowed) {
  if (!fs::exists("/dev/null") || !fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/null or /dev/full here";
  WriteOptions options;
  options.devicesInPlace = true;
  EXPECT_TRUE(WriteWhole("/dev/null", kNew, options).Written());
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  const WriteResult full = WriteWhole("/dev/full", kNew, options);
  EXPECT_TRUE(full.DiskFull());
  EXPECT_FALSE(full.Refused());
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A batch's files appear only at Commit, each whole; a batch dropped before
// it leaves nothing.
TEST(FileWriter, ABatchPutsItsFilesInPlaceAtOnce) {
  TempFolder folder;
  const std::string older = folder.Write("03.tga", kOld);
  {
    WriteBatch dropped;
    ASSERT_TRUE(dropped.Add((folder.Path() / "04.tga").string(), kNew).Written());
    ASSERT_TRUE(dropped.Add(older, kNew).Written());
  }
  EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"03.tga"});
  EXPECT_EQ(ReadAll(older), kOld);

  ::chmod(older.c_str(), 0600);
  WriteBatch batch;
  ASSERT_TRUE(batch.Add((folder.Path() / "04.tga").string(), kNew).Written());
  ASSERT_TRUE(batch.Add(older, {kNew, kOld}).Written());
  EXPECT_EQ(ReadAll(older), kOld);
  EXPECT_FALSE(fs::exists(folder.Path() / "04.tga"));
  const WriteResult refused = batch.Add((folder.Path() / "no/such/05.tga").string(), kNew);
  EXPECT_EQ(refused.failure, WriteFailure::FolderRefuses);
  ASSERT_TRUE(batch.Commit().Written());
  EXPECT_EQ(ReadAll(folder.Path() / "04.tga"), kNew);
  EXPECT_EQ(ReadAll(older), (Bytes{1, 2, 3, 4, 5, 9, 9, 9}));
  EXPECT_EQ(ModeOf(older), 0600);
  EXPECT_EQ(batch.Placed().size(), 2u);
  EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{"03.tga", "04.tga"}));
}

}  // namespace
}  // namespace noxa::test
