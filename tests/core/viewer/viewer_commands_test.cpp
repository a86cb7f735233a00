// Opening files and moving between frames: the states, the transitions of
// Open, stepping with wrap-around, Go to frame, the information boxes, and
// the decoded pixels arriving in the image surface.

#include <functional>

#include "core/viewer/viewer_commands_fixture.h"
#include "format/pixels/pixel_format.h"

namespace noxa::test {
namespace {

// The filter is compared as one whole string, so any change to a label, a pattern list or the
// closing double bar fails the first open test.
const char* const kFilter =
    "Image files (*.tbf,*.tgp,*.taf)|*.tbf;*.tgp;*.taf|TBF files (*.tbf)|*.tbf|TGP files (*.tgp)|*.tgp|"
    "TAF files (*.taf)|*.taf||";

// Five frames of widths 1 to 5, so each shows which one is loaded.
std::vector<FrameRecipe> FiveFrames() {
  // Frame i is i + 1 pixels wide and 2 high, with its own third RawFrame argument, so both the
  // width and the pixel stream tell which frame is loaded.
  std::vector<FrameRecipe> frames;
  for (int i = 0; i < 5; ++i) frames.push_back(RawFrame(i + 1, 2, 0x100 * (i + 1)));
  return frames;
}

// Eighteen bytes that begin like a TGP but that the viewer is expected to keep open without
// showing, leaving fileOpen at 0.
Bytes Unrecognised() { return {'T', 'G', 'P', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}; }

// No open answer is queued, so the fake dialog comes back cancelled; the test checks only the
// request it was given and that a 640 by 480 background surface already exists when it returns.
TEST(OpenCommand, AsksForAnImageFileAfterPreparingTheBackground) {
  Viewer v;
  OnFileOpen(v.state, v.ui);
  ASSERT_EQ(v.Kinds(), std::vector<Kind>{Kind::OpenDialog});
  const FileDialogRequest& request = v.ui.events[0].request;
  EXPECT_EQ(request.flags, 4100u);
  EXPECT_EQ(request.filter, kFilter);
  EXPECT_EQ(request.defaultExtension, "");
  EXPECT_EQ(request.initialName, "");
  ASSERT_NE(v.state.backgroundSurface, nullptr);
  EXPECT_EQ(v.state.backgroundSurface->Width(), 640);
  EXPECT_EQ(v.state.backgroundSurface->Height(), 480);
}

// failSurfaces makes every surface creation fail: the first open leaves backgroundSurface null and
// puts up no message, and the next open, with creation allowed again, makes it, so each open tries
// again while it is null.
TEST(OpenCommand, BackgroundThatCannotBeMadeIsTriedAgainSilently) {
  Viewer v;
  v.Driver().failSurfaces = true;
  OnFileOpen(v.state, v.ui);
  EXPECT_EQ(v.state.backgroundSurface, nullptr);
  EXPECT_TRUE(v.ui.Messages().empty());
  v.Driver().failSurfaces = false;
  OnFileOpen(v.state, v.ui);
  EXPECT_NE(v.state.backgroundSurface, nullptr);
}

// A cancel with nothing open replaces the constructor's "No opend files!" with "Nothing opend!"
// and asks for no repaint.
TEST(OpenCommand, CancelledWithNothingOpenLeavesTheViewerEmpty) {
  Viewer v;
  OnFileOpen(v.state, v.ui);
  EXPECT_EQ(v.state.file, nullptr);
  EXPECT_EQ(v.state.fileOpen, 0);
  EXPECT_EQ(v.state.fileInfoText, "Nothing opend!");
  EXPECT_EQ(v.ui.Repaints(), 0);
}

// After a step to frame 1 the cancel clears fileOpen and multiFrame but keeps the file, the image
// surface, the frame count and the current frame; with multiFrame at 0 the next step changes
// nothing and adds no event.
TEST(OpenCommand, CancelledOverAShownTgpKeepsTheFileButShowsNothing) {
  Viewer v;
  v.Open("set.tgp", MakeTgp(FiveFrames()));
  OnNextFrame(v.state, v.ui);
  const FileStream* file = v.state.file.get();
  const Surface* image = v.state.imageSurface.get();
  // Clear drops the events so far, so Kinds and Messages list only what the commands below
  // produce.
  v.ui.Clear();

  OnFileOpen(v.state, v.ui);
  EXPECT_EQ(v.Kinds(), std::vector<Kind>{Kind::OpenDialog});
  EXPECT_EQ(v.state.fileInfoText, "Nothing opend!");
  EXPECT_EQ(v.state.fileOpen, 0);
  EXPECT_EQ(v.state.multiFrame, 0);
  EXPECT_EQ(v.state.file.get(), file);
  EXPECT_EQ(v.state.imageSurface.get(), image);
  EXPECT_EQ(v.state.frames.numFrames, 5);
  EXPECT_EQ(v.state.currentFrame, 1);

  OnNextFrame(v.state, v.ui);
  EXPECT_EQ(v.state.currentFrame, 1);
  EXPECT_EQ(v.Kinds(), std::vector<Kind>{Kind::OpenDialog});
}

TEST(OpenCommand, FileThatCannotBeOpenedIsReportedThenLeavesTheViewerEmpty) {
  Viewer v;
  v.Open("set.tgp", MakeTgp(FiveFrames()));
  OnNextFrame(v.state, v.ui);
  const FileStream* shown = v.state.file.get();
  // A snapshot taken from inside the message box: what a paint would see while the error is on
  // screen.
  struct During {
    const FileStream* file;
    int fileOpen, multiFrame;
  };
  std::vector<During> during;
  v.ui.whileMessageShown = [&](const UiEvent&) {
    during.push_back({v.state.file.get(), v.state.fileOpen, v.state.multiFrame});
  };
  v.ui.Clear();
  // The path is never written, so the open fails; the message names the file without its
  // extension.
  v.OpenPath((v.folder.Path() / "missing.tbf").string());
  EXPECT_EQ(v.Kinds(), (std::vector<Kind>{Kind::OpenDialog, Kind::Message}));
  EXPECT_EQ(v.ui.Messages(), std::vector<std::string>{"Opening File!|Error!Can`t open file:missing"});
  // While the error is shown the old file is still held and still marked open and multi-frame;
  // only after the box closes are file, fileOpen and multiFrame cleared.
  ASSERT_EQ(during.size(), 1u);
  EXPECT_EQ(during[0].file, shown);
  EXPECT_EQ(during[0].fileOpen, 1);
  EXPECT_EQ(during[0].multiFrame, 1);
  EXPECT_EQ(v.state.file, nullptr);
  EXPECT_EQ(v.state.fileOpen, 0);
  EXPECT_EQ(v.state.multiFrame, 0);
  OnNextFrame(v.state, v.ui);
  EXPECT_EQ(v.state.currentFrame, 1) << "nothing steps once the viewer is empty";
}

// The unrecognised file replaces the held file (its size matches) and the name and extension, but
// fileOpen drops to 0 while the info text and image surface stay those of the TBF.
TEST(OpenCommand, UnrecognisedFileOverATbfIsKeptOpenAndShowsNothing) {
  Viewer v;
  v.Open("pic.tbf", MakeTbf(RawFrame(3, 2)));
  const std::string tbfInfo = v.state.fileInfoText;
  const Surface* image = v.state.imageSurface.get();
  v.ui.Clear();

  v.Open("other.tgp", Unrecognised());
  EXPECT_EQ(v.Kinds(), std::vector<Kind>{Kind::OpenDialog});
  ASSERT_NE(v.state.file, nullptr);
  EXPECT_EQ(v.state.file->Size(), std::int64_t(Unrecognised().size()));
  EXPECT_EQ(v.state.fileOpen, 0);
  EXPECT_EQ(v.state.fileInfoText, tbfInfo);
  EXPECT_EQ(v.state.imageSurface.get(), image);
  EXPECT_EQ(v.state.fileName, "other");
  EXPECT_EQ(v.state.fileExt, "tgp");
}

// The first recipe field is the pak flag, then width and height; the five-word stream with flag 5
// must come out as the six words of a 3 by 2 picture, 0x1234 four times, then 0x0001 and 0x0002.
TEST(OpenCommand, TbfWithPakFlag5IsShownRunLengthDecoded) {
  Viewer v;
  v.Open("hero.tbf", MakeTbf({5, 3, 2, Words({4, 0x1234, 0xFFFE, 0x0001, 0x0002})}));
  EXPECT_EQ(v.state.fileInfoText, "Name:hero Ext:tbf\nX=3 Y=2 pFlag:5\n");
  EXPECT_EQ(v.state.compressed, 1);
  EXPECT_EQ(v.state.fileOpen, 1);
  EXPECT_EQ(v.state.multiFrame, 0);
  EXPECT_EQ(v.state.frames.video, 16);
  EXPECT_EQ(v.ImageBytes(), Words({0x1234, 0x1234, 0x1234, 0x1234, 0x0001, 0x0002}));
  EXPECT_EQ(v.Kinds(), (std::vector<Kind>{Kind::OpenDialog, Kind::Repaint}));
}

// A negative flag is printed as stored and still sets compressed; the two-word stream yields the
// single pixel 0x4321.
TEST(OpenCommand, TbfShowsItsPakFlagAsStored) {
  Viewer v;
  v.Open("minus.tbf", MakeTbf({-2, 1, 1, Words({1, 0x4321})}));
  EXPECT_EQ(v.state.fileInfoText, "Name:minus Ext:tbf\nX=1 Y=1 pFlag:-2\n");
  EXPECT_EQ(v.state.compressed, 1);
  EXPECT_EQ(v.ImageBytes(), Words({0x4321}));
}

// At 24 bits the buffer holds 100 * 50 * 3 = 15000 bytes.
TEST(OpenCommand, TbfOnA24BitDisplayTakesThreeBytesAPixel) {
  Viewer v(24);
  v.Open("wide.tbf", MakeTbf(RawFrame(100, 50)));
  EXPECT_EQ(v.state.pixelBufferSize, 15000);
  EXPECT_EQ(v.Image().BytesPerPixel(), 3);
  EXPECT_EQ(v.Image().Width(), 100);
  EXPECT_EQ(v.Image().Height(), 50);
  // 0x1000 widened: blue 7, green 0, red 0x17; the last pixel is 0x1000 + 4999.
  const Bytes pixels = v.ImageBytes();
  EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 3), (Bytes{0x07, 0x00, 0x17}));
  // The last pixel is checked through WordToBgr rather than literal bytes; the surface holds blue,
  // green, red in that order.
  const Bgr last = WordToBgr(0x1000 + 4999);
  EXPECT_EQ(Bytes(pixels.end() - 3, pixels.end()), (Bytes{last.blue, last.green, last.red}));
}

// The open shows frame 0 and the step loads frame 1, whose 2 by 3 size replaces width and height;
// the two repaints are one from the open and one from the step.
TEST(OpenCommand, TgpShowsFrameZeroAndSteppingShowsTheOthers) {
  Viewer v;
  const FrameRecipe first = RawFrame(3, 2, 0x1000), second = RawFrame(2, 3, 0x2000);
  v.Open("set.tgp", MakeTgp({first, second}));
  EXPECT_EQ(v.state.fileInfoText, "Name:set Ext:tgp\nNum frames:2\n");
  EXPECT_EQ(v.state.multiFrame, 1);
  EXPECT_EQ(v.state.frames.numFrames, 2);
  EXPECT_EQ(v.ImageBytes(), first.stream);
  OnNextFrame(v.state, v.ui);
  EXPECT_EQ(v.state.width, 2);
  EXPECT_EQ(v.state.height, 3);
  EXPECT_EQ(v.ImageBytes(), second.stream);
  EXPECT_EQ(v.ui.Repaints(), 2);
  EXPECT_TRUE(v.ui.Messages().empty());
}

// On a display whose surfaces keep their memory, a frame whose rows fill
// whole 64-byte pitches is shown from its pixel buffer itself; one that does
// not is copied into a padded surface. Each step shows its own frame either
// way.
TEST(FrameCommands, FramesShowFromTheirBufferWhereTheRowsAllowIt) {
  Viewer v(32);
  v.Driver().keepsMemory = true;
  const FrameRecipe even = RawFrame(16, 2, 0x1000), odd = RawFrame(15, 2, 0x2000);
  v.Open("set.tgp", MakeTgp({even, odd, even}));
  // At 32 bits a 16-pixel row is 16 * 4 = 64 bytes and fills the pitch, so frames 0 and 2 share
  // pixelBuffer; a 15-pixel row is 60 bytes, so frame 1 is copied.
  for (const auto& [frame, shared] : {std::pair{0, true}, std::pair{1, false}, std::pair{2, true}}) {
    if (frame > 0) OnNextFrame(v.state, v.ui);
    SurfaceLock lock;
    // The lock is taken only to read the surface's memory address and compare it with pixelBuffer.
    ASSERT_TRUE(v.Image().Lock(lock));
    v.Image().Unlock();
    EXPECT_EQ(v.Image().SharesMemory(), shared) << "frame " << frame;
    EXPECT_EQ(lock.bits == v.state.pixelBuffer.get(), shared) << "frame " << frame;
    const std::size_t bytes = std::size_t(v.state.pixelBufferSize);
    // Shared or copied, the visible rows must equal the bytes of pixelBuffer.
    EXPECT_EQ(v.ImageBytes(), Bytes(v.state.pixelBuffer.get(), v.state.pixelBuffer.get() + bytes)) << "frame " << frame;
  }
  EXPECT_TRUE(v.ui.Messages().empty());
}

// The second frame has pak flag 1, and its two-word stream must expand to three 0x7777 pixels
// across its 3 by 1 size.
TEST(OpenCommand, TafOfVideo16ShowsItsFrames) {
  Viewer v;
  const FrameRecipe first = RawFrame(2, 2, 0x3000), coded = {1, 3, 1, Words({3, 0x7777})};
  v.Open("anim.taf", MakeTaf(16, {first, coded}, nullptr, 6));
  EXPECT_EQ(v.state.fileInfoText, "Name:anim Ext:taf\nVIDEO:16\nNum frames:2\n");
  EXPECT_EQ(v.ImageBytes(), first.stream);
  OnNextFrame(v.state, v.ui);
  EXPECT_EQ(v.ImageBytes(), Words({0x7777, 0x7777, 0x7777}));
}

// The palette read from the file is kept whole in frames.palette, and the 4 by 1 frame's bytes
// come out as 16-bit words.
TEST(OpenCommand, TafOfVideo19ShowsPaletteColours) {
  Viewer v;
  Palette palette{};
  palette[3] = palette[4] = palette[5] = 63;
  palette[6] = 33, palette[7] = 21, palette[8] = 10;
  v.Open("pal.taf", MakeTaf(19, {{0, 4, 1, {3, 1, 0, 2, 1, 2}}}, &palette));
  EXPECT_EQ(v.state.frames.video, 19);
  EXPECT_EQ(v.state.frames.palette, palette);
  EXPECT_EQ(v.ImageBytes(), Words({0xFFFF, 0xFFFF, 0xFFFF, 0x82A5}));
}

// Video 7 gives a 2 by 2 frame of zeros, 8 bytes at 16 bits, yet still one repaint and no message.
TEST(OpenCommand, TafOfAnotherVideoShowsABlackFrame) {
  Viewer v;
  v.Open("odd.taf", MakeTaf(7, {RawFrame(2, 2, 0x1111)}));
  EXPECT_EQ(v.ImageBytes(), Bytes(8, 0));
  EXPECT_EQ(v.ui.Repaints(), 1);
  EXPECT_TRUE(v.ui.Messages().empty());
}

// Stepping to frame 3 of the first set must not carry over: the new set starts at frame 0 with its
// own count of 2.
TEST(OpenCommand, AnotherTgpStartsAtItsFrameZero) {
  Viewer v;
  v.Open("a.tgp", MakeTgp(FiveFrames()));
  for (int i = 0; i < 3; ++i) OnNextFrame(v.state, v.ui);
  ASSERT_EQ(v.state.currentFrame, 3);
  const FrameRecipe frame = RawFrame(7, 1, 0x5000);
  v.Open("b.tgp", MakeTgp({frame, RawFrame(1, 1)}));
  EXPECT_EQ(v.state.currentFrame, 0);
  EXPECT_EQ(v.state.frames.numFrames, 2);
  EXPECT_EQ(v.ImageBytes(), frame.stream);
}

// Opening the TBF resets the frame count, the current frame and multiFrame and sets video to 16,
// but the TAF's frame table and palette stay in place.
TEST(OpenCommand, TbfAfterATafLeavesItsTableAndPaletteUnused) {
  Viewer v;
  Palette palette{};
  palette[0] = 42;
  v.Open("anim.taf", MakeTaf(19, {{1, 2, 1, {2, 0}}, {0, 1, 1, {1, 0}}}, &palette));
  OnNextFrame(v.state, v.ui);
  const std::vector<FrameEntry> table = v.state.frames.frameTable;
  v.Open("pic.tbf", MakeTbf(RawFrame(3, 2)));
  EXPECT_EQ(v.state.frames.numFrames, 0);
  EXPECT_EQ(v.state.currentFrame, 0);
  EXPECT_EQ(v.state.frames.video, 16);
  EXPECT_EQ(v.state.multiFrame, 0);
  EXPECT_EQ(v.state.frames.frameTable, table);
  EXPECT_EQ(v.state.frames.palette, palette);
  EXPECT_EQ(v.ImageBytes(), RawFrame(3, 2).stream);
}

// From frame 0, Prev wraps to 4, Next from 4 wraps to 0, then 1, then Prev back to 0; each of the
// four steps repaints once.
TEST(FrameCommands, StepsWrapAroundAtBothEnds) {
  Viewer v;
  v.Open("set.tgp", MakeTgp(FiveFrames()));
  v.ui.Clear();
  struct Step {
    void (*command)(ViewerState&, UserInterface&);
    int frame;
  };
  for (const Step& step : {Step{OnPrevFrame, 4}, Step{OnNextFrame, 0}, Step{OnNextFrame, 1}, Step{OnPrevFrame, 0}}) {
    step.command(v.state, v.ui);
    EXPECT_EQ(v.state.currentFrame, step.frame);
    EXPECT_EQ(v.state.width, step.frame + 1);
    EXPECT_EQ(v.ImageBytes(), FiveFrames()[std::size_t(step.frame)].stream);
  }
  EXPECT_EQ(v.ui.Repaints(), 4);
}

// With a single frame both steps land on frame 0 yet still reload it, making one new surface and
// one repaint each.
TEST(FrameCommands, OneFrameSetReloadsFrameZeroEachStep) {
  Viewer v;
  v.Open("one.tgp", MakeTgp({RawFrame(2, 2)}));
  const int surfaces = v.Driver().surfacesCreated;
  v.ui.Clear();
  OnNextFrame(v.state, v.ui);
  OnPrevFrame(v.state, v.ui);
  EXPECT_EQ(v.state.currentFrame, 0);
  EXPECT_EQ(v.Kinds(), (std::vector<Kind>{Kind::Repaint, Kind::Repaint}));
  EXPECT_EQ(v.Driver().surfacesCreated, surfaces + 2);
}

// The dialog is given the current frame and the last frame, numFrames - 1 = 4; a second go to
// frame 2 while it is shown still makes a new surface, and events[2] is that second dialog because
// events[1] is a repaint.
TEST(FrameCommands, GotoFrameLoadsTheChosenFrameEvenWhenAlreadyShown) {
  Viewer v;
  v.Open("set.tgp", MakeTgp(FiveFrames()));
  v.ui.Clear();
  v.ui.gotoAnswers = {2, 2};
  OnGotoFrame(v.state, v.ui);
  EXPECT_EQ(v.ui.events[0].currentFrame, 0);
  EXPECT_EQ(v.ui.events[0].lastFrame, 4);
  EXPECT_EQ(v.state.currentFrame, 2);
  EXPECT_EQ(v.ImageBytes(), FiveFrames()[2].stream);
  const int surfaces = v.Driver().surfacesCreated;
  OnGotoFrame(v.state, v.ui);
  EXPECT_EQ(v.Driver().surfacesCreated, surfaces + 1);
  EXPECT_EQ(v.ui.events[2].currentFrame, 2);
  EXPECT_EQ(v.Kinds(), (std::vector<Kind>{Kind::GotoDialog, Kind::Repaint, Kind::GotoDialog, Kind::Repaint}));
}

// Every answer here lies outside 0 to 4: the dialog is the only event, frame 1 stays current and
// the same surface stays shown.
TEST(FrameCommands, GotoFrameOutsideTheSetKeepsTheFrameOnShow) {
  Viewer v;
  v.Open("set.tgp", MakeTgp(FiveFrames()));
  OnNextFrame(v.state, v.ui);
  const Surface* image = v.state.imageSurface.get();
  for (int answer : {-1, 5, -32768, 1000}) {
    SCOPED_TRACE(answer);
    v.ui.Clear();
    v.ui.gotoAnswers = {answer};
    OnGotoFrame(v.state, v.ui);
    EXPECT_EQ(v.Kinds(), std::vector<Kind>{Kind::GotoDialog});
    EXPECT_EQ(v.state.currentFrame, 1);
    EXPECT_EQ(v.state.imageSurface.get(), image);
  }
}

// The viewer in each state that is not a frame set.
struct NoSetState {
  // The name is for the trace, enter brings a fresh viewer into the state, and fileOpen and
  // hasFile are what that state must show.
  const char* name;
  std::function<void(Viewer&)> enter;
  int fileOpen;
  bool hasFile;
};

// Empty does nothing, Unshown holds a file it did not recognise, and Picture shows a TBF.
const NoSetState kNoSetStates[] = {
    {"Empty", [](Viewer&) {}, 0, false},
    {"Unshown", [](Viewer& v) { v.Open("junk.bin", Unrecognised()); }, 0, true},
    {"Picture", [](Viewer& v) { v.Open("pic.tbf", MakeTbf(RawFrame(3, 2))); }, 1, true},
};

// In each state the steps add no event, Go to frame passes lastFrame -1 and stores the answer 7
// without loading anything, and frame information reports the frame as empty.
TEST(FrameCommands, OutsideAFrameSetStepsDoNothingAndGotoOnlyStoresTheNumber) {
  for (const NoSetState& s : kNoSetStates) {
    SCOPED_TRACE(s.name);
    Viewer v;
    s.enter(v);
    ASSERT_EQ(v.state.fileOpen, s.fileOpen);
    ASSERT_EQ(v.state.file != nullptr, s.hasFile);
    ASSERT_EQ(v.state.multiFrame, 0);
    const int surfaces = v.Driver().surfacesCreated;
    v.ui.Clear();

    OnNextFrame(v.state, v.ui);
    OnPrevFrame(v.state, v.ui);
    EXPECT_TRUE(v.ui.events.empty());
    EXPECT_EQ(v.state.currentFrame, 0);

    v.ui.gotoAnswers = {7};
    OnGotoFrame(v.state, v.ui);
    ASSERT_EQ(v.Kinds(), std::vector<Kind>{Kind::GotoDialog});
    EXPECT_EQ(v.ui.events[0].lastFrame, -1);
    EXPECT_EQ(v.state.currentFrame, 7);
    EXPECT_EQ(v.Driver().surfacesCreated, surfaces);

    v.ui.Clear();
    OnFrameInfo(v.state, v.ui);
    EXPECT_EQ(v.ui.Messages(), std::vector<std::string>{"Show frame information!|Frame is empty or it is TBF file!"});
  }
}

// The first OnFileInfo, before any file, is cleared away; each message reads as caption, bar,
// text, and neither box carries an icon.
TEST(InformationBoxes, ShowTheFileAndDisplayTexts) {
  Viewer v;
  OnFileInfo(v.state, v.ui);
  v.Open("pic.tbf", MakeTbf(RawFrame(3, 2)));
  v.ui.Clear();
  OnFileInfo(v.state, v.ui);
  OnDDrawInfo(v.state, v.ui);
  EXPECT_EQ(v.ui.Messages(), (std::vector<std::string>{"File info!|Name:pic Ext:tbf\nX=3 Y=2 pFlag:0\n",
                                                       "Noxa DDraw Info!|Display info"}));
  for (const UiEvent& e : v.ui.events) EXPECT_EQ(e.icon, MessageIcon::None);
}

// Frame 0 has pak flag 1 and is 2 by 1, frame 1 has flag 0 and is 3 by 4; the box names flag 1
// compressed and flag 0 none, and frames its lines between the rule lines.
TEST(InformationBoxes, FrameInformationCountsFromZeroAndNamesThePakFlag) {
  Viewer v;
  v.Open("pal.taf", MakeTaf(19, {{1, 2, 1, {2, 0}}, {0, 3, 4, {12, 0}}}));
  OnNextFrame(v.state, v.ui);
  v.ui.Clear();
  OnFrameInfo(v.state, v.ui);
  OnPrevFrame(v.state, v.ui);
  OnFrameInfo(v.state, v.ui);
  const std::string rule = "-=========================-";
  EXPECT_EQ(v.ui.Messages(),
            (std::vector<std::string>{
                "Show frame information!|" + rule + "\nNum frames:2\nCurrent frame:1\npakFlag:none\nX:3\nY:4\n" + rule,
                "Show frame information!|" + rule + "\nNum frames:2\nCurrent frame:0\npakFlag:compressed\nX:2\nY:1\n" +
                    rule}));
}

}  // namespace
}  // namespace noxa::test
