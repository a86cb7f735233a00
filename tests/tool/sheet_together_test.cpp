// A sheet's pictures and maps are written together or not at all: a file
// of other bytes in the way of any of them (an edited picture, the map of
// another sheet of the same name) leaves every file as it was, each file in
// the way named, before anything is written.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

// Every file in `folder` with its bytes.
std::map<std::string, Bytes> FilesIn(const fs::path& folder) {
  std::map<std::string, Bytes> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadAll(entry.path());
  }
  return files;
}

void Scribble(const fs::path& path) {
  Bytes bytes = ReadAll(path);
  bytes.back() ^= 0xFF;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class SheetTogether : public ::testing::Test {
 protected:
  void SetUp() override {
    input = Q(folder.Write("set.tgp", MakeTgp({RawFrame(3, 2), RawFrame(2, 2, 0x2000), RawFrame(4, 1, 0xF81F)})));
    out = folder.Path() / "out";
  }
  ToolRun Sheet(const char* name, const QStringList& more = {}) {
    return RunTool(QStringList{"sheet", input, "-o", Q(out / name)} + more);
  }

  TempFolder folder;
  QString input;
  fs::path out;
};

// A WebP sheet of the name of an earlier PNG sheet would take its map:
// refused whole, in words that say whose map it is, and written whole once
// told to.
TEST_F(SheetTogether, AnotherSheetsMapIsNotTakenUnlessToldTo) {
  ASSERT_EQ(Sheet("big.png").exitCode, 0);
  const auto before = FilesIn(out);
  ASSERT_EQ(before.size(), 2u) << "big.png and big.json";

  const ToolRun refused = Sheet("big.webp");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(FilesIn(out) == before) << "big.webp is not written without its map";
  EXPECT_TRUE(refused.err.contains(Q(out / "big.json") + ": left as it was: it is the map of big.png, another sheet"))
      << refused.err.toStdString();

  ASSERT_EQ(Sheet("big.webp", {"--overwrite"}).exitCode, 0);
  const Bytes map = ReadAll(out / "big.json");
  EXPECT_NE(std::string(map.begin(), map.end()).find("big.webp"), std::string::npos) << "the map is the WebP's";
  EXPECT_TRUE(fs::exists(out / "big.webp"));
}

// Whichever file is in the way, the picture, the map or one part of a
// split sheet, no file of the run is written; each file in the way is named.
TEST_F(SheetTogether, OneFileInTheWayLeavesEveryFileAsItWas) {
  const struct {
    const char* what;
    QStringList options;  // of both runs
    const char* edited;
    QStringList change;  // options that change the maps' bytes, or every file's
  } cases[] = {
      {"the picture", {}, "a.png", {"--padding", "1"}},
      {"the map", {}, "a.json", {"--padding", "1"}},
      // Cells of 4 x 2, two to a sheet.
      {"one part of a split sheet", {"--max-size", "5", "--columns", "1"}, "b-1.png", {"--fps", "5"}},
      {"the multi-atlas map", {"--max-size", "5", "--columns", "1"}, "b.json", {"--fps", "5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out);
    const char* name = c.options.isEmpty() ? "a.png" : "b.png";
    ASSERT_EQ(Sheet(name, c.options).exitCode, 0);
    Scribble(out / c.edited);
    const auto before = FilesIn(out);

    const ToolRun refused = Sheet(name, c.options + c.change);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(FilesIn(out) == before) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(Q(out / c.edited) + ": left as it was: it holds other bytes"))
        << refused.err.toStdString();

    ASSERT_EQ(Sheet(name, c.options + c.change + QStringList{"--overwrite"}).exitCode, 0);
    EXPECT_FALSE(FilesIn(out) == before);
    EXPECT_EQ(FilesIn(out).size(), before.size()) << "no temporary file left";
  }
}

}  // namespace
}  // namespace noxa::test
