// What the commands say when something fails, what follows each message, what
// a paint sees while the message is open, and how the viewer is left when an
// Open stops part-way or a file counts no frames.

#include "core/viewer/viewer_commands_fixture.h"
#include "display/surface_upkeep.h"

namespace noxa::test {
namespace {

const std::string kSurfaceMessage = "ERROR! DDraw.|Error!Can`t Create Surface!\n";
const std::string kUploadMessage = "NOXA|Some wrong!";

std::string AllocationMessage(const std::string& sizes) {
  return "Open Error!|Error! Can`t Create DATA buffer!\n" + sizes;
}

// A frame set whose second frame is `frame`: Next loads it.
Bytes SetWithSecond(const FrameRecipe& frame) { return MakeTgp({RawFrame(2, 2), frame}); }

struct UnallocatableSize {
  std::uint32_t bitsPerPixel;
  int width, height;
  const char* shown;
};

// Negative sides, a frame just above the frame limit, a 32-bit product that
// wraps, and the bytes per pixel of a 24-bit display.
const UnallocatableSize kUnallocatable[] = {
    {16, -5, 10, "Size:-100\nX:-5\nY:10\nBpp:2\n"},
    {32, 11586, 11586, "Size:536941584\nX:11586\nY:11586\nBpp:4\n"},
    {32, 32767, 32767, "Size:-262140\nX:32767\nY:32767\nBpp:4\n"},
    {24, 16385, 8192, "Size:402677760\nX:16385\nY:8192\nBpp:3\n"},
};

TEST(PixelBufferFailure, TbfOpenEndsAfterItsMessage) {
  for (const UnallocatableSize& size : kUnallocatable) {
    SCOPED_TRACE(size.shown);
    Viewer v(size.bitsPerPixel);
    v.Open("big.tbf", MakeTbf({0, size.width, size.height, {}}));
    EXPECT_EQ(v.ui.Messages(), std::vector<std::string>{AllocationMessage(size.shown)});
    EXPECT_EQ(v.ui.Repaints(), 0);
    EXPECT_EQ(v.state.pixelBuffer, nullptr);
    EXPECT_EQ(v.state.imageSurface, nullptr);
    EXPECT_EQ(v.state.fileOpen, 1);
    EXPECT_EQ(v.state.width, size.width);
    EXPECT_EQ(v.state.height, size.height);
  }
}

TEST(PixelBufferFailure, OpenOfAFrameSetEndsWithoutRepaint) {
  for (const UnallocatableSize& size : kUnallocatable) {
    SCOPED_TRACE(size.shown);
    Viewer v(size.bitsPerPixel);
    v.Open("big.taf", MakeTaf(16, {{0, size.width, size.height, {}}}));
    EXPECT_EQ(v.ui.Messages(), std::vector<std::string>{AllocationMessage(size.shown)});
    EXPECT_EQ(v.ui.Repaints(), 0);
    EXPECT_EQ(v.state.pixelBuffer, nullptr);
    EXPECT_EQ(v.state.imageSurface, nullptr);
    EXPECT_EQ(v.state.multiFrame, 1);
  }
}

TEST(PixelBufferFailure, FrameStepRepaintsAfterItsMessage) {
  for (const UnallocatableSize& size : kUnallocatable) {
    SCOPED_TRACE(size.shown);
    Viewer v(size.bitsPerPixel);
    v.Open("set.tgp", SetWithSecond({0, size.width, size.height, {}}));
    v.ui.Clear();
    OnNextFrame(v.state, v.ui);
    EXPECT_EQ(v.Kinds(), (std::vector<Kind>{Kind::Message, Kind::Repaint}));
    EXPECT_EQ(v.ui.Messages(), std::vector<std::string>{AllocationMessage(size.shown)});
    EXPECT_EQ(v.state.currentFrame, 1);
    EXPECT_EQ(v.state.pixelBuffer, nullptr);
    EXPECT_EQ(v.state.imageSurface, nullptr);
  }
}

TEST(SurfaceFailure, EndsAnOpenButNotAFrameStep) {
  Viewer tbf;
  tbf.Driver().failSurfaces = true;
  tbf.Open("pic.tbf", MakeTbf(RawFrame(3, 2)));
  EXPECT_EQ(tbf.Kinds(), (std::vector<Kind>{Kind::OpenDialog, Kind::Message}));
  EXPECT_EQ(tbf.ui.Messages(), std::vector<std::string>{kSurfaceMessage});
  EXPECT_EQ(tbf.state.imageSurface, nullptr);
  EXPECT_NE(tbf.state.pixelBuffer, nullptr);

  Viewer set;
  set.Driver().failSurfaces = true;
  set.Open("set.tgp", MakeTgp({RawFrame(2, 2), RawFrame(3, 3)}));
  EXPECT_EQ(set.Kinds(), (std::vector<Kind>{Kind::OpenDialog, Kind::Message}));
  EXPECT_EQ(set.ui.Messages(), std::vector<std::string>{kSurfaceMessage});
  set.ui.Clear();
  OnNextFrame(set.state, set.ui);
  EXPECT_EQ(set.Kinds(), (std::vector<Kind>{Kind::Message, Kind::Repaint}));
  EXPECT_EQ(set.ui.Messages(), std::vector<std::string>{kSurfaceMessage});
  EXPECT_EQ(set.state.imageSurface, nullptr);
}

TEST(UploadFailure, IsReportedAndTheRepaintFollows) {
  Viewer tbf;
  tbf.Driver().failLocks = true;
  tbf.Open("pic.tbf", MakeTbf(RawFrame(3, 2)));
  EXPECT_EQ(tbf.Kinds(), (std::vector<Kind>{Kind::OpenDialog, Kind::Message, Kind::Repaint}));
  EXPECT_EQ(tbf.ui.Messages(), std::vector<std::string>{kUploadMessage});

  Viewer set;
  set.Open("set.tgp", MakeTgp({RawFrame(2, 2), RawFrame(3, 3)}));
  set.Driver().failLocks = true;
  set.ui.Clear();
  OnNextFrame(set.state, set.ui);
  EXPECT_EQ(set.Kinds(), (std::vector<Kind>{Kind::Message, Kind::Repaint}));
  EXPECT_EQ(set.ui.Messages(), std::vector<std::string>{kUploadMessage});
}

// Rows that fill their 64-byte pitches exactly at 32 bits (16 and 32 pixels)
// and rows that leave padding, on a display whose surfaces can be lost and
// whose locks can fail: the pixel buffer stays the frame's own either way.
const std::int32_t kSurfaceWidths[] = {15, 16, 17, 32, 33};

TEST(UploadFailure, ANewSurfaceWhoseLockFailsShowsBlackAtEveryWidth) {
  for (const std::int32_t width : kSurfaceWidths) {
    SCOPED_TRACE(width);
    Viewer v(32);
    v.Driver().failLocks = true;
    v.Open("pic.tbf", MakeTbf(RawFrame(width, 3)));
    EXPECT_EQ(v.ui.Messages(), std::vector<std::string>{kUploadMessage});
    ASSERT_NE(v.state.imageSurface, nullptr);
    EXPECT_EQ(v.ShownBytes(), Bytes(std::size_t(width) * 4 * 3, 0));
  }
}

TEST(LostSurface, IsRefilledFromThePixelBufferAtEveryWidth) {
  for (const std::int32_t width : kSurfaceWidths) {
    SCOPED_TRACE(width);
    Viewer v(32);
    v.Open("set.tgp", MakeTgp({RawFrame(width, 3, 0x1234)}));
    const Bytes shown = v.ShownBytes();
    ASSERT_NE(shown, Bytes(shown.size(), 0));
    v.LoseImageSurface();
    RestoreSurfaces(v.state);
    EXPECT_FALSE(v.Image().IsLost());
    EXPECT_EQ(v.ShownBytes(), shown);
  }
}

// A frame set shown at frame 2, then a file whose frame table cannot be made.
struct TableFailure {
  const char* name;
  Bytes file;
  std::string message;
  std::string fileInfo;
};

TEST(FrameTableFailure, NegativeCountLeavesAFrameSetWithNoFrameToShow) {
  const TableFailure cases[] = {
      {"neg.tgp", MakeTgp({RawFrame(1, 1)}, -1), "TGP Error!|Error! Can`t create adress buffer!",
       "Name:neg Ext:tgp\nNum frames:-1\n"},
      {"neg.taf", MakeTaf(16, {RawFrame(1, 1)}, nullptr, 0, 0xFFFF), "Error Open!|Error!Can`t Creat block buffer!",
       "Name:neg Ext:taf\nVIDEO:16\nNum frames:-1\n"},
  };
  for (const TableFailure& c : cases) {
    SCOPED_TRACE(c.name);
    Viewer v;
    v.Open("old.tgp", MakeTgp({RawFrame(1, 1), RawFrame(2, 1), RawFrame(3, 1)}));
    OnPrevFrame(v.state, v.ui);
    std::vector<PaintView>& paints = v.WatchPaints();
    v.ui.Clear();

    v.Open(c.name, c.file);
    EXPECT_EQ(v.ui.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(v.ui.Repaints(), 0);
    // The earlier frame's size stays until a frame is loaded; its image is gone.
    EXPECT_EQ(paints, (std::vector<PaintView>{{1, false, 3, 1, -1, 2}}));
    EXPECT_EQ(PaintViewOf(v.state), (PaintView{1, false, 3, 1, -1, 2}));
    EXPECT_EQ(v.state.pixelBuffer, nullptr);
    EXPECT_EQ(v.state.fileInfoText, c.fileInfo);
    EXPECT_EQ(v.state.multiFrame, 1);
    EXPECT_TRUE(v.state.frames.frameTable.empty());

    // The earlier file's rows are gone: nothing steps, jumps or describes a frame.
    v.ui.Clear();
    v.ui.gotoAnswers = {1};
    OnNextFrame(v.state, v.ui);
    OnPrevFrame(v.state, v.ui);
    OnGotoFrame(v.state, v.ui);
    OnFrameInfo(v.state, v.ui);
    EXPECT_EQ(v.Kinds(), (std::vector<Kind>{Kind::GotoDialog, Kind::Message}));
    EXPECT_EQ(v.ui.Messages(), std::vector<std::string>{"Show frame information!|Frame is empty or it is TBF file!"});
    EXPECT_EQ(v.state.currentFrame, 2);
    EXPECT_EQ(v.state.imageSurface, nullptr);
  }
}

TEST(EmptyFrameSet, ShowsNoPictureAndNoFrame) {
  for (const Bytes& file : {MakeTgp({}), MakeTaf(19, {})}) {
    Viewer v;
    v.Open("pic.tbf", MakeTbf(RawFrame(3, 2)));
    v.ui.Clear();
    v.Open("none.tgp", file);
    EXPECT_EQ(v.Kinds(), (std::vector<Kind>{Kind::OpenDialog, Kind::Repaint}));
    EXPECT_EQ(PaintViewOf(v.state), (PaintView{1, false, 0, 0, 0, 0}));
    EXPECT_EQ(v.state.pixelBuffer, nullptr);

    v.ui.Clear();
    v.ui.gotoAnswers = {0};
    OnNextFrame(v.state, v.ui);
    OnPrevFrame(v.state, v.ui);
    OnGotoFrame(v.state, v.ui);
    OnFrameInfo(v.state, v.ui);
    EXPECT_EQ(v.Kinds(), (std::vector<Kind>{Kind::GotoDialog, Kind::Message}));
    EXPECT_EQ(v.ui.events[0].lastFrame, -1);
    EXPECT_EQ(v.ui.Messages(), std::vector<std::string>{"Show frame information!|Frame is empty or it is TBF file!"});
    EXPECT_EQ(v.state.currentFrame, 0);
  }
}

// What a paint sees while each failure message is open. Every case starts
// from a 3 x 2 TBF on show.
struct PaintCase {
  const char* name;
  std::function<void(Viewer&)> act;
  PaintView during;
  bool imageAfter;
};

TEST(PaintDuringMessages, SeesNoImageThatDoesNotBelongToTheState) {
  // clang-format off
  const PaintCase cases[] = {
      // The TBF open allocates while the previous picture is still up...
      {"TBF pixel buffer", [](Viewer& v) { v.Open("big.tbf", MakeTbf(HugeFrame())); },
       {1, true, 16385, 8192, 0, 0}, false},
      {"TBF surface",
       [](Viewer& v) {
         v.Driver().failSurfaces = true;
         v.Open("pic.tbf", MakeTbf(RawFrame(5, 4)));
       },
       {1, false, 5, 4, 0, 0}, false},
      {"TBF upload",
       [](Viewer& v) {
         v.Driver().failLocks = true;
         v.Open("pic.tbf", MakeTbf(RawFrame(5, 4)));
       },
       {1, true, 5, 4, 0, 0}, true},
      // ...while the frame set opens drop it before their first allocation,
      // keeping its size until frame 0 is loaded.
      {"TGP offset table", [](Viewer& v) { v.Open("neg.tgp", MakeTgp({}, -3)); }, {1, false, 3, 2, -3, 0}, false},
      {"TAF frame table", [](Viewer& v) { v.Open("neg.taf", MakeTaf(19, {}, nullptr, 0, -3)); },
       {1, false, 3, 2, -3, 0}, false},
      {"TGP frame 0 pixel buffer", [](Viewer& v) { v.Open("big.tgp", MakeTgp({HugeFrame(), RawFrame(1, 1)})); },
       {1, false, 16385, 8192, 2, 0}, false},
      {"TAF frame 0 surface",
       [](Viewer& v) {
         v.Driver().failSurfaces = true;
         v.Open("set.taf", MakeTaf(16, {RawFrame(6, 1)}));
       },
       {1, false, 6, 1, 1, 0}, false},
      {"Next pixel buffer",
       [](Viewer& v) {
         v.Open("set.tgp", SetWithSecond(HugeFrame()));
         OnNextFrame(v.state, v.ui);
       },
       {1, false, 16385, 8192, 2, 1}, false},
      // The box comes before anything changes: the picture is still drawn.
      {"file that cannot be opened", [](Viewer& v) { v.OpenPath((v.folder.Path() / "gone.tbf").string()); },
       {1, true, 3, 2, 0, 0}, true},
  };
  // clang-format on
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(c.name);
    Viewer v;
    v.Open("first.tbf", MakeTbf(RawFrame(3, 2)));
    std::vector<PaintView>& paints = v.WatchPaints();
    c.act(v);
    EXPECT_EQ(paints, std::vector<PaintView>{c.during});
    EXPECT_EQ(v.state.imageSurface != nullptr, c.imageAfter);
  }
}

}  // namespace
}  // namespace noxa::test
