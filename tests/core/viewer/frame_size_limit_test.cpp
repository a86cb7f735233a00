// The one limit on a frame's size, at its edge: a frame of 2^27 pixels is
// shown and saved, one a little larger is refused with the allocation
// message of each path. The frames are TBF pictures with no pixel data, so
// they decode black and cost only their buffers.

#include "core/tga_saves/tga_export_test_state.h"
#include "core/viewer/viewer_commands_fixture.h"
#include "tga_saves/tga_export.h"

namespace noxa::test {
namespace {

struct EdgeCase {
  int width, height;
  bool allowed;
  const char* viewerMessage;  // at 16 bits per pixel, when refused
};

const EdgeCase kEdge[] = {
    {16384, 8192, true, ""},  // exactly 2^27 pixels
    {11585, 11585, true, ""},
    {16385, 8192, false, "Open Error!|Error! Can`t Create DATA buffer!\nSize:268451840\nX:16385\nY:8192\nBpp:2\n"},
    {11586, 11586, false, "Open Error!|Error! Can`t Create DATA buffer!\nSize:268470792\nX:11586\nY:11586\nBpp:2\n"},
};

TEST(FrameSizeLimit, ViewerShowsUpTo2To27Pixels) {
  for (const EdgeCase& c : kEdge) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    Viewer v(16);
    v.Open("edge.tbf", MakeTbf({0, c.width, c.height, {}}));
    EXPECT_EQ(v.state.pixelBuffer != nullptr, c.allowed);
    EXPECT_EQ(v.state.imageSurface != nullptr, c.allowed);
    const std::vector<std::string> want =
        c.allowed ? std::vector<std::string>{} : std::vector<std::string>{c.viewerMessage};
    EXPECT_EQ(v.ui.Messages(), want);
  }
}

// Save one writes to /dev/null, which takes the whole frame in place.
TEST(FrameSizeLimit, SaveOneExportsUpTo2To27Pixels) {
  for (const EdgeCase& c : kEdge) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    TempFolder folder;
    ViewerState state;
    FakeUserInterface ui;
    OpenFixture(state, folder, "edge.tbf", MakeTbf({0, c.width, c.height, {}}));
    ui.saveAnswers.push_back("/dev/null");
    OnSaveOneTga(state, ui);
    const std::string want = c.allowed ? "NOXA|File Saved!" : "NOXA|Can`t create data buffer!Skiping!";
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{want});
  }
}

}  // namespace
}  // namespace noxa::test
