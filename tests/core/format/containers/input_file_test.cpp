// The one guarded read of an input file: a regular file within its kind's
// bound is read whole, anything else is refused in one line before a byte
// is read, and nothing waits on a FIFO.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "format/containers/file_stream.h"
#include "format/containers/input_file.h"
#include "format/reading/open_container.h"
#include "support/fixtures.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

TEST(InputFile, ARegularFileWithinItsBoundIsReadAndNothingElse) {
  TempFolder folder;
  constexpr InputKind kTen{"a test file", 10};
  const std::string ten = folder.Write("ten", Bytes(10, 7));
  const std::string eleven = folder.Write("eleven", Bytes(11, 7));
  fs::create_directory(folder.Path() / "folder");
  const std::string fifo = (folder.Path() / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(ten, folder.Path() / "link");
  const struct {
    std::string path;
    std::string error;  // "" when read
  } cases[] = {
      {ten, ""},
      {(folder.Path() / "link").string(), ""},
      {eleven, "is 11 bytes, more than a test file holds (10 at most)"},
      {(folder.Path() / "folder").string(), "is a folder, not a file"},
      {fifo, "is a FIFO, not a file"},
      {"/dev/null", "is a device, not a file"},
      {(folder.Path() / "missing").string(), "cannot be opened for reading"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    const auto bytes = ReadInputFile(c.path, kTen, error);
    EXPECT_EQ(bool(bytes), c.error.empty());
    if (bytes) {
      EXPECT_EQ(*bytes, Bytes(10, 7));
    }
    EXPECT_EQ(error, c.error);
    // The head of any size, and a stream, are refused alike.
    error.clear();
    const auto head = ReadInputHead(c.path, 4, error);
    EXPECT_EQ(bool(head), c.error.empty() || c.error.starts_with("is 11"));
    if (head) {
      EXPECT_EQ(*head, Bytes(4, 7));
    }
    if (!c.error.starts_with("is 11")) {
      EXPECT_EQ(OpenContainer(c.path).FailureText(),
                c.error.empty() ? "not a TBF, TGP or TAF file (unknown signature)" : c.error);
    }
  }
}

}  // namespace
}  // namespace noxa::test
