// A folder's pictures in frame order by the numbers in their names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/lists/numbered_pictures.h"

namespace noxa {
namespace {

using Names = std::vector<std::string>;

// Order is by number, not by text: "010" is 10, so it follows "09". Extension case is ignored
// ("1.PNG", ".Tga"). Only the first digit run counts ("frame7b2" is 7). Names with other
// extensions (.bmp, .txt) or none are dropped.
TEST(NumberedPictures, OrdersByTheFirstNumberAndLeavesOtherFilesOut) {
  const struct {
    Names names;
    Names want;
  } cases[] = {
      {{"010.tga", "09.tga", "00.tga", "1.PNG"}, {"00.tga", "1.PNG", "09.tga", "010.tga"}},
      {{"frame7b2.png", "frame3.Tga", "list.txt", "07.bmp", "notes"}, {"frame3.Tga", "frame7b2.png"}},
      {{".png", "2.png"}, {"2.png"}},  // a name that is all extension has none
      {{}, {}},
  };
  for (const auto& c : cases) {
    const NumberedPictures have = OrderPicturesByNumber(c.names);
    // An empty error marks success, even when no names are left.
    EXPECT_EQ(have.error, "");
    EXPECT_EQ(have.names, c.want) << "first name " << (c.names.empty() ? "" : c.names[0]);
  }
}

// The error is matched by prefix (rfind at 0), so the message may go on past the expected words. A
// picture with no digits is refused even when non-picture files sit beside it.
TEST(NumberedPictures, RefusesAFolderWhereANumberDoesNotNameOnePicture) {
  const struct {
    Names names;
    std::string want;
  } cases[] = {
      {{"01.png", "1.tga"}, "01.png and 1.tga are both frame 1"},
      {{"5.png", "x.txt", "copy.png"}, "copy.png has no frame number"},
  };
  for (const auto& c : cases) {
    const NumberedPictures have = OrderPicturesByNumber(c.names);
    EXPECT_TRUE(have.names.empty());
    EXPECT_EQ(have.error.rfind(c.want, 0), 0u) << "have " << have.error << ", want " << c.want;
  }
}

TEST(NumberedPictures, LongNumbersStopBeforeTheyOverflow) {
  // A digit run too long to hold is cut to its first ten digits, giving 9'999'999'999 from 26
  // nines. A name with no digits gives -1, and leading zeros are dropped.
  EXPECT_EQ(FrameNumberIn("a99999999999999999999999999"), 9'999'999'999);
  EXPECT_EQ(FrameNumberIn("no digits"), -1);
  EXPECT_EQ(FrameNumberIn("x0042y7"), 42);
}

}  // namespace
}  // namespace noxa
