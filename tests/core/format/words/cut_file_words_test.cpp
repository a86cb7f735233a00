// A TGP file cut short keeps its offset table nowhere: the last bytes it has
// are pixels, read as offsets. What the file says of itself is then where it
// ends and what of which frame that cuts, never those offsets.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "format/words/container_info.h"
#include "support/fixtures.h"

namespace noxa::test {
namespace {

// Frames follow each other from byte 8: frame 0's header at 8, its pixels
// 24-31; frame 1's header 32, pixels 48-53; frame 2's header 54, pixels
// 70-73; the table 74-85.
Bytes ThreeFrames() { return MakeTgp({RawFrame(2, 2), RawFrame(3, 1, 0x2000), RawFrame(2, 1, 0x3000)}); }

TEST(CutFileWords, TheFileSaysWhereItEndsAndWhichFrameThatCuts) {
  const struct {
    std::size_t length;
    std::string file;  // the file's words; "" for none
    int firstMissing;  // the first frame past the cut; 3 for none
  } cases[] = {
      {5, "the file ends at byte 5, inside its 8-byte header", 3},
      {12, "the file ends at byte 12, inside frame 0's header", 0},
      {28, "the file ends at byte 28, inside frame 0's pixels", 1},
      {40, "the file ends at byte 40, inside frame 1's header", 1},
      {50, "the file ends at byte 50, inside frame 1's pixels", 2},
      {72, "the file ends at byte 72, inside frame 2's pixels", 3},
      {80, "the file ends at byte 80, inside the offset table after the last frame", 3},
      {86, "", 3},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    Bytes bytes = ThreeFrames();
    ASSERT_EQ(bytes.size(), 86u);
    bytes.resize(c.length);
    const ContainerInfo info = ReadContainerInfo(folder.Write("cut.tgp", bytes));
    EXPECT_EQ(info.problems, c.file.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.file});
    for (std::size_t i = 0; i < info.frames.size(); ++i) {
      const std::vector<std::string>& words = info.frames[i].problems;
      for (const std::string& word : words) EXPECT_EQ(word.find("offset"), std::string::npos) << word;
      const bool missing = !words.empty() && words.front() == "missing: the file ends before it";
      EXPECT_EQ(missing, int(i) >= c.firstMissing) << "frame " << i;
    }
    if (c.length >= 32) {
      ASSERT_GE(info.frames.size(), 1u);
      EXPECT_EQ(info.frames[0].entry.dataOffset, 24) << "frame 0 as followed from the start";
      EXPECT_TRUE(info.frames[0].problems.empty());
    }
  }
}

// A TAF's records follow its 787 bytes of header and palette, each naming
// where the next lies: a cut says where it falls, and the rows read past it
// are missing, not a chain that loops.
TEST(CutFileWords, ATafSaysWhereItEndsAndLeavesNoLoop) {
  const Bytes whole = MakeTaf(16, {RawFrame(2, 1), RawFrame(1, 1, 0x2000)});
  const std::int64_t second = whole.size() - 14 - 2;  // the last record, before the last frame's pixels
  const struct {
    std::size_t length;
    std::string file;
    int firstMissing;  // 2 for none
  } cases[] = {
      {100, "the file ends at byte 100, inside its header and palette, before the first frame", 0},
      {790, "the file ends at byte 790, inside frame 0's header", 0},
      {std::size_t(second) + 5, "the file ends at byte " + std::to_string(second + 5) + ", inside frame 1's header", 1},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    Bytes bytes = whole;
    bytes.resize(c.length);
    const ContainerInfo info = ReadContainerInfo(folder.Write("cut.taf", bytes));
    EXPECT_EQ(info.problems, std::vector<std::string>{c.file});
    for (std::size_t i = 0; i < info.frames.size(); ++i) {
      const std::vector<std::string>& words = info.frames[i].problems;
      const bool missing = std::find(words.begin(), words.end(), "missing: the file ends before it") != words.end();
      EXPECT_EQ(missing, int(i) >= c.firstMissing) << "frame " << i;
    }
  }
}

}  // namespace
}  // namespace noxa::test
