// Frame file names and the list file read back.

#include <gtest/gtest.h>

#include "format/lists/frame_list.h"
#include "format/lists/frame_list_reader.h"

namespace noxa {
namespace {

// With width 0 the expected names follow a viewer's style: index 0 becomes "00" but index 10
// becomes "010". A width pads with zeros, and an index longer than its width is kept whole, as
// 1234 at width 3 shows.
TEST(FrameFileName, ViewerNamesOrPaddedToAWidth) {
  struct Case {
    int index, width;
    const char* name;
  } cases[] = {{0, 0, "00.tga"},   {10, 0, "010.tga"},    {0, 3, "000.tga"},
               {10, 3, "010.tga"}, {1234, 3, "1234.tga"}, {7, 1, "7.tga"}};
  for (const Case& c : cases) EXPECT_EQ(FrameFileName(c.index, ".tga", c.width), c.name) << c.index << "/" << c.width;
}

TEST(FrameListReader, ReadsWhatTheExportWrites) {
  // The text is built by the same functions the export writes with, so this checks that writer and
  // reader agree. A line with no extension or width gives "00.tga", and ".png" at width 3 gives
  // "010.png"; the header's count comes back as numFrames.
  const std::string text =
      FrameListHeader("D:\\art\\hero.taf", 2) + FrameListLine("hero", 0) + FrameListLine("hero", 10, ".png", 3);
  std::string error;
  const auto list = ParseFrameList(text, error);
  ASSERT_TRUE(list) << error;
  EXPECT_EQ(list->resource, "D:\\art\\hero.taf");
  EXPECT_EQ(list->numFrames, 2);
  EXPECT_EQ(list->frames, (std::vector<std::filesystem::path>{"hero/00.tga", "hero/010.png"}));
}

TEST(FrameListReader, EditedOnWindowsStillReads) {
  std::string error;
  // CR LF endings and a trailing blank line are accepted. The backslash in "x\\00.tga" is read as
  // a folder separator, giving the path "x/00.tga".
  const auto list = ParseFrameList("List file:\r\nResource:x.tgp\r\nNum:1\r\n***\r\nx\\00.tga\r\n\r\n", error);
  ASSERT_TRUE(list) << error;
  EXPECT_EQ(list->resource, "x.tgp");
  EXPECT_EQ(list->frames, std::vector<std::filesystem::path>{"x/00.tga"});
}

TEST(FrameListReader, RefusesWhatIsNotAListOrLeadsOutOfItsFolder) {
  const std::string header = "List file:\nResource:x\nNum:1\n***\n";
  // Refused, each with a message: text that is not a list, an empty text, a header with no
  // Resource line or "***" separator, and paths that climb out with "..", start at a root ("/" or
  // "\"), or hold an empty part from a doubled backslash.
  for (const std::string& text : {std::string("hello\n"), std::string(""), std::string("List file:\nNum:1\n"),
                                  header + "x\\..\\..\\etc\\passwd\n", header + "/etc/passwd\n",
                                  header + "\\x\\00.tga\n", header + "x\\\\00.tga\n"}) {
    std::string error;
    EXPECT_FALSE(ParseFrameList(text, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace noxa
