// Play / Pause: steps through Next's own path, wrapping; stops on a message
// box or dialog, and when there is no frame set to play.

#include "viewer/playback.h"

#include "core/viewer/viewer_commands_fixture.h"

namespace noxa::test {
namespace {

// Steps and dialogs go through pausingUi, which passes them on to ui, so messages and repaints
// still appear there, and pauses playback on each dialog or message box.
struct PlayingViewer : Viewer {
  Playback playback;
  PausingUserInterface pausingUi{ui, playback};
};

TEST(Playback, StepsThroughNextWrappingAndRepaintingEachFrame) {
  PlayingViewer v;
  v.Open("walk.tgp", MakeTgp({RawFrame(2, 2), RawFrame(3, 1), RawFrame(1, 1)}));
  // PlayPause toggles playing on and off. It only turns playing on when a frame set is open, as
  // PlaysOnlyAFrameSet checks.
  v.playback.PlayPause(v.state);
  ASSERT_TRUE(v.playback.Playing());
  // Cleared after Open so that the repaint count covers the four steps only.
  v.ui.Clear();
  std::vector<int> shown;
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(v.playback.Step(v.state, v.pausingUi));
    shown.push_back(v.state.currentFrame);
  }
  // Three frames shown from frame 0: the steps reach 1 and 2, wrap to 0, then reach 1 again.
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(v.ui.Repaints(), 4);
  v.playback.PlayPause(v.state);
  EXPECT_FALSE(v.playback.Playing());
  EXPECT_FALSE(v.playback.Step(v.state, v.pausingUi)) << "a paused playback takes no step";
  EXPECT_EQ(v.state.currentFrame, 1);
}

// The message Next gives still appears, and playback stops before it opens.
TEST(Playback, AMessageDuringAStepPausesPlayback) {
  PlayingViewer v;
  v.Open("walk.tgp", MakeTgp({RawFrame(2, 2), HugeFrame(), RawFrame(1, 1)}));
  v.playback.PlayPause(v.state);
  std::vector<bool> playingWhileShown;
  // Records Playing() while the box is up, which shows that playback stopped before the message
  // rather than after it.
  v.ui.whileMessageShown = [&](const UiEvent&) { playingWhileShown.push_back(v.playback.Playing()); };
  v.ui.Clear();
  EXPECT_FALSE(v.playback.Step(v.state, v.pausingUi));
  // The step still moves to frame 1 even though that frame's buffer could not be made.
  EXPECT_EQ(v.state.currentFrame, 1);
  ASSERT_EQ(v.ui.Messages().size(), 1u);
  EXPECT_TRUE(v.ui.Messages()[0].starts_with("Open Error!|Error! Can`t Create DATA buffer!")) << v.ui.Messages()[0];
  EXPECT_EQ(playingWhileShown, (std::vector<bool>{false}));
}

TEST(Playback, EveryDialogPausesPlayback) {
  PlayingViewer v;
  v.Open("walk.tgp", MakeTgp({RawFrame(2, 2), RawFrame(1, 1)}));
  const std::vector<std::function<void()>> dialogs = {
      [&] { v.pausingUi.MessageBox("text", "caption", MessageIcon::None); },
      [&] { v.pausingUi.OpenFileDialog({}); },
      [&] { v.pausingUi.SaveFileDialog({}); },
      [&] { v.pausingUi.GotoFrameDialog(0, 1); },
  };
  for (const auto& dialog : dialogs) {
    // Each dialog leaves playback paused, so it is started again before the next one.
    v.playback.PlayPause(v.state);
    ASSERT_TRUE(v.playback.Playing());
    dialog();
    EXPECT_FALSE(v.playback.Playing());
  }
  v.playback.PlayPause(v.state);
  v.pausingUi.RequestRepaint();
  EXPECT_TRUE(v.playback.Playing()) << "a repaint is no dialog";
}

// Only a frame set plays; a file that stops being one stops playback.
TEST(Playback, PlaysOnlyAFrameSet) {
  PlayingViewer v;
  v.playback.PlayPause(v.state);
  EXPECT_FALSE(v.playback.Playing()) << "nothing open";
  v.Open("sun.tbf", MakeTbf(RawFrame(2, 2)));
  v.playback.PlayPause(v.state);
  EXPECT_FALSE(v.playback.Playing()) << "a single picture";
  v.Open("walk.tgp", MakeTgp({RawFrame(2, 2), RawFrame(1, 1)}));
  v.playback.PlayPause(v.state);
  EXPECT_TRUE(v.playback.Playing());
  v.Open("sun.tbf", MakeTbf(RawFrame(2, 2)));
  // After a single picture replaces the frame set, the next Step finds nothing to play, returns
  // false, stops playback and repaints nothing.
  v.ui.Clear();
  EXPECT_FALSE(v.playback.Step(v.state, v.pausingUi));
  EXPECT_FALSE(v.playback.Playing());
  EXPECT_EQ(v.ui.Repaints(), 0);
}

TEST(Playback, RateStepsWithinOneToSixty) {
  Playback playback;
  EXPECT_EQ(playback.Fps(), 12);
  // The interval is 1000 / Fps rounded to the nearest millisecond: 83.3 gives 83 at 12, 16.7 gives
  // 17 at 60, and 1 gives 1000.
  EXPECT_EQ(playback.IntervalMilliseconds(), 83);
  EXPECT_EQ(playback.StatusText(), "Playing at 12 frames per second");
  std::vector<int> up, down;
  // Faster and Slower move along a fixed ladder of rates and stay at its ends, so 60 and 1 repeat
  // instead of going past them.
  for (int i = 0; i < 9; ++i) playback.Faster(), up.push_back(playback.Fps());
  EXPECT_EQ(up, (std::vector<int>{15, 20, 24, 30, 40, 50, 60, 60, 60}));
  EXPECT_EQ(playback.IntervalMilliseconds(), 17);
  for (int i = 0; i < 16; ++i) playback.Slower(), down.push_back(playback.Fps());
  EXPECT_EQ(down, (std::vector<int>{50, 40, 30, 24, 20, 15, 12, 10, 8, 6, 5, 4, 3, 2, 1, 1}));
  EXPECT_EQ(playback.IntervalMilliseconds(), 1000);
  // At 1 the status text uses the singular "frame".
  EXPECT_EQ(playback.StatusText(), "Playing at 1 frame per second");
}

}  // namespace
}  // namespace noxa::test
