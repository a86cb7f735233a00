// The commands added to the viewer, in the real main window on the offscreen
// platform: playing (paused by a message), zoom factors as painted, panning,
// the wheel and arrow keys, and the files of the folder by Page Down / Up.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ranges>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "app/window/command_table.h"
#include "app/window/main_frame.h"
#include "app/window/nox_view.h"
#include "app/window/status_panes.h"
#include "core/viewer/viewer_commands_fixture.h"
#include "shell/shown_window.h"
#include "support/fakes.h"
#include "support/fixtures.h"
#include "viewer/viewer_state.h"

namespace {

using namespace noxa::shell;
using noxa::test::MakeTbf;
using noxa::test::MakeTgp;
using noxa::test::RawFrame;

constexpr int kDeadlineMilliseconds = 20000;

class AddedCommandsTest : public noxa::testing::ShownWindowTest {
 protected:
  void SetUp() override { ShowWindow(640, 560); }
};

// Each frame through Next, in order and wrapping, the rate in the message
// pane; the message Next gives on a frame it cannot show pauses playback.
TEST_F(AddedCommandsTest, PlayingStepsThroughNextUntilAMessagePausesIt) {
  Open(folder.Write("walk.tgp", MakeTgp({RawFrame(4, 4), RawFrame(3, 3), RawFrame(2, 2), noxa::test::HugeFrame()})));
  ASSERT_EQ(state.multiFrame, 1);
  std::vector<int> shown;
  ui.onRepaint = [&] { shown.push_back(state.currentFrame); };
  Run(kIdPlayPause);
  EXPECT_TRUE(frame.IsPlaying());
  EXPECT_TRUE(frame.CommandAction(kIdPlayPause)->isChecked());
  EXPECT_EQ(frame.Panes().MessageText(), "Playing at 12 frames per second");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.IsPlaying(); }, kDeadlineMilliseconds));
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_TRUE(ui.Messages()[0].starts_with("Open Error!|")) << ui.Messages()[0];
  EXPECT_EQ(frame.Panes().MessageText(), "What are you wating for...");
  EXPECT_FALSE(frame.CommandAction(kIdPlayPause)->isChecked());
}

TEST_F(AddedCommandsTest, FasterAndSlowerShowTheRateInUse) {
  Open(folder.Write("walk.tgp", MakeTgp({RawFrame(4, 4), RawFrame(3, 3)})));
  Run(kIdPlayFaster);
  Run(kIdPlayPause);
  EXPECT_EQ(frame.Panes().MessageText(), "Playing at 15 frames per second");
  Run(kIdPlaySlower);
  Run(kIdPlaySlower);
  EXPECT_EQ(frame.Panes().MessageText(), "Playing at 10 frames per second");
  Run(kIdPlayPause);
  EXPECT_EQ(frame.Panes().MessageText(), "What are you wating for...");
  const int at = state.currentFrame;
  QTest::qWait(300);
  EXPECT_EQ(state.currentFrame, at) << "paused";
}

// Every zoom paints each source pixel as a square of its factor's side,
// nearest neighbour, from the view's corner; the status line stays on top.
TEST_F(AddedCommandsTest, ZoomFactorsArePaintedPixelForPixel) {
  Open(folder.Write("gem.tbf", MakeTbf(RawFrame(10, 40))));
  ASSERT_EQ(state.fileOpen, 1);
  ASSERT_EQ(state.bitsPerPixel, 32u);
  for (const auto& [id, factor] : std::vector<std::pair<int, int>>{
           {kIdZoom1, 1}, {kIdZoom2, 2}, {kIdZoom3, 3}, {kIdZoom4, 4}, {kIdZoom6, 6}, {kIdZoom8, 8}}) {
    SCOPED_TRACE(factor);
    Run(id);
    EXPECT_TRUE(frame.CommandAction(id)->isChecked());
    const QImage shown = Grab();
    const int rows = std::min(40, shown.height() / factor);
    for (int y = 24 / factor + 1; y < rows; ++y) {
      for (int x = 0; x < 10; ++x) {
        ASSERT_EQ(shown.pixel(x * factor + factor / 2, y * factor + factor / 2), Decoded(x, y)) << x << "," << y;
        ASSERT_EQ(shown.pixel(x * factor + factor - 1, y * factor), Decoded(x, y)) << x << "," << y;
      }
    }
    EXPECT_EQ(shown.pixel(10 * factor, 30), qRgb(0, 0, 0)) << "the background past the frame";
  }
  Run(kIdZoomFit);
  const QImage fitted = Grab();
  // The height limits a frame 4 times taller than wide; the centre of a
  // source pixel shows that pixel at any scale.
  const double scale = fitted.height() / 40.0;
  EXPECT_LT(scale * 10, fitted.width());
  for (int x : {0, 5, 9}) EXPECT_EQ(fitted.pixel(int((x + 0.5) * scale), int(39.5 * scale)), Decoded(x, 39)) << x;
  EXPECT_EQ(fitted.pixel(int(10 * scale) + 1, fitted.height() / 2), qRgb(0, 0, 0));
  Run(kIdZoomAutomatic);
  EXPECT_TRUE(frame.CommandAction(kIdZoomAutomatic)->isChecked());
  const QImage automatic = Grab();
  EXPECT_EQ(automatic.pixel(14, 59), Decoded(9, 39)) << "one half larger, as always";
  EXPECT_EQ(automatic.pixel(15, 59), qRgb(0, 0, 0));
}

TEST_F(AddedCommandsTest, AFrameLargerThanTheViewIsPannedByDragging) {
  Open(folder.Write("big.tbf", MakeTbf(RawFrame(100, 100))));
  Run(kIdZoom8);
  CNOXView& view = *frame.View();
  const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
  };
  send(QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton);
  send(QEvent::MouseMove, {150, 170}, Qt::LeftButton);
  EXPECT_EQ(view.Zoom().pan, (noxa::Point{50, 30}));
  EXPECT_EQ(Grab().pixel(4, 40), Decoded(50 / 8, (40 + 30) / 8)) << "the frame moved with the pointer";
  send(QEvent::MouseMove, {-5000, -5000}, Qt::LeftButton);
  EXPECT_EQ(view.Zoom().pan, (noxa::Point{800 - view.FrameArea().width(), 800 - view.FrameArea().height()}))
      << "no further than its edge";
  send(QEvent::MouseButtonRelease, {0, 0}, Qt::NoButton);
  Run(kIdZoom1);
  EXPECT_EQ(view.Zoom().pan, (noxa::Point{0, 0}));
}

// Scroll bars show a zoomed frame larger than the view whole; the status
// line stays at the view's corner; the zoom and the scroll position stay
// while frames change; Ctrl+wheel zooms about the pointer.
TEST_F(AddedCommandsTest, ZoomedFramesScrollAndKeepTheirPlace) {
  Open(folder.Write("big.tgp", MakeTgp({RawFrame(100, 100), RawFrame(90, 90), RawFrame(10, 10)})));
  CNOXView& view = *frame.View();
  const auto bars = [&] {
    std::vector<bool> shown;
    for (const QScrollBar* bar : view.findChildren<QScrollBar*>()) shown.push_back(bar->isVisible());
    return shown;
  };
  EXPECT_EQ(bars(), (std::vector<bool>{false, false})) << "the automatic size never scrolls";
  Run(kIdZoom8);
  EXPECT_EQ(bars(), (std::vector<bool>{true, true}));
  QScrollBar* horizontal = view.findChildren<QScrollBar*>().at(0);
  horizontal->setValue(50);
  EXPECT_EQ(view.Zoom().pan.x, 50);
  Run(kIdNextFrame);
  EXPECT_EQ(view.Zoom().factor, 8);
  EXPECT_EQ(view.Zoom().pan.x, 50) << "kept while the new frame allows it";
  // Letters are smoothed at their edges; their cores are pure green.
  const QImage corner = Grab().copy(0, 0, 10, 14);
  EXPECT_TRUE(std::ranges::any_of(std::views::iota(0, 10 * 14), [&](int i) {
    const QRgb c = corner.pixel(i % 10, i / 10);
    return qGreen(c) > 200 && qRed(c) < 100 && qBlue(c) < 100;
  })) << "the status line stays at the view's corner";
  Run(kIdNextFrame);
  EXPECT_EQ(bars(), (std::vector<bool>{false, false})) << "80 x 80 fits the view";
  EXPECT_EQ(view.Zoom().pan, (noxa::Point{0, 0}));

  Run(kIdZoom6);
  Run(kIdNextFrame);  // back to 100 x 100, at 6 x
  view.findChildren<QScrollBar*>().at(1)->setValue(50);
  const auto ctrlWheel = [&](QPoint at, int angle) {
    QWheelEvent event(at, view.mapToGlobal(at), {}, {0, angle}, Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&view, &event);
  };
  ctrlWheel({60, 40}, 120);
  EXPECT_EQ(view.Zoom().factor, 8);
  EXPECT_EQ(view.Zoom().pan, (noxa::Point{10 * 8 - 60, 15 * 8 - 40})) << "pixel (10, 15) stays under the pointer";
  EXPECT_TRUE(frame.CommandAction(kIdZoom8)->isChecked());
  for (int notch = 0; notch < 6; ++notch) ctrlWheel({60, 40}, -120);
  EXPECT_EQ(view.Zoom().factor, 1);
  EXPECT_EQ(state.currentFrame, 0) << "Ctrl+wheel never steps frames";
}

// The wheel and the arrow keys step frames as Next and Previous do; Space
// and Home still do.
TEST_F(AddedCommandsTest, WheelAndArrowKeysStepFrames) {
  Open(folder.Write("walk.tgp", MakeTgp({RawFrame(4, 4), RawFrame(3, 3), RawFrame(2, 2)})));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  std::vector<int> shown;
  const auto wheel = [&](int angle) {
    QWheelEvent event({10, 10}, frame.View()->mapToGlobal(QPoint(10, 10)), {}, {0, angle}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(frame.View(), &event);
    shown.push_back(state.currentFrame);
  };
  const auto key = [&](Qt::Key k) {
    QTest::keyClick(&frame, k);
    shown.push_back(state.currentFrame);
  };
  wheel(-120);
  wheel(-60);
  wheel(-60);
  wheel(120);
  key(Qt::Key_Right);
  key(Qt::Key_Left);
  key(Qt::Key_Left);
  key(Qt::Key_Space);
  key(Qt::Key_Home);
  key(Qt::Key_End);
  key(Qt::Key_Right);
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 2, 1, 2, 1, 0, 1, 0, 2, 0}));
}

// While scroll bars show a zoomed frame, the wheel scrolls it, a notch the
// desktop's lines of the bars' step, Shift+wheel or a sideways wheel across,
// and no frame changes; Ctrl+wheel still zooms.
TEST_F(AddedCommandsTest, TheWheelScrollsAFrameWhileScrollBarsAreShown) {
  Open(folder.Write("big.tgp", MakeTgp({RawFrame(200, 200), RawFrame(200, 200)})));
  Run(kIdZoom8);
  CNOXView& view = *frame.View();
  QScrollBar* horizontal = view.findChildren<QScrollBar*>().at(0);
  QScrollBar* vertical = view.findChildren<QScrollBar*>().at(1);
  ASSERT_TRUE(horizontal->isVisible() && vertical->isVisible());
  const int notch = 8 * 8 * QApplication::wheelScrollLines();
  struct Case {
    const char* what;
    QPoint angle;
    Qt::KeyboardModifiers modifiers;
    noxa::Point pan;
  };
  const Case cases[] = {
      {"down a notch", {0, -120}, Qt::NoModifier, {0, notch}},
      {"down half a notch", {0, -60}, Qt::NoModifier, {0, notch / 2}},
      {"up, already at the top", {0, 120}, Qt::NoModifier, {0, 0}},
      {"Shift, down a notch", {0, -120}, Qt::ShiftModifier, {notch, 0}},
      {"sideways a notch", {-120, 0}, Qt::NoModifier, {notch, 0}},
      {"down two notches and sideways one", {-120, -240}, Qt::NoModifier, {notch, 2 * notch}},
  };
  for (const Case& c : cases) {
    horizontal->setValue(0);
    vertical->setValue(0);
    QWheelEvent event({60, 40}, view.mapToGlobal(QPoint(60, 40)), {}, c.angle, Qt::NoButton, c.modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
    EXPECT_EQ(view.Zoom().pan, c.pan) << c.what;
    EXPECT_EQ(state.currentFrame, 0) << c.what;
  }
  QWheelEvent zoomOut({60, 40}, view.mapToGlobal(QPoint(60, 40)), {}, {0, -120}, Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &zoomOut);
  EXPECT_EQ(view.Zoom().factor, 6);
}

// Where both bars show, the square between them is neither bar's nor the
// frame's: it takes the window's colour, though the frame reaches under it.
TEST_F(AddedCommandsTest, TheSquareBetweenTheScrollBarsTakesTheWindowsColour) {
  Open(folder.Write("big.tbf", MakeTbf(RawFrame(100, 100, 0xFC00))));
  Run(kIdZoom8);
  CNOXView& view = *frame.View();
  const QSize area = view.FrameArea();
  ASSERT_LT(area.width(), view.width());
  ASSERT_LT(area.height(), view.height());
  const QImage shown = Grab();
  const QRgb window = view.palette().color(QPalette::Window).rgb();
  for (const QPoint at : {QPoint(area.width(), area.height()), QPoint(view.width() - 1, view.height() - 1)}) {
    EXPECT_EQ(shown.pixel(at), window) << at.x() << "," << at.y();
  }
  EXPECT_NE(shown.pixel(area.width() - 1, area.height() - 1), window) << "the frame shows up to the bars";
}

TEST_F(AddedCommandsTest, CtrlQClosesTheWindow) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  QTest::keyClick(&frame, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(frame.isVisible());
}

// Names in capitals stand among the others, as if written small.
TEST_F(AddedCommandsTest, PageDownAndUpOpenTheFolderFilesInNaturalOrder) {
  folder.Write("walk10.tgp", MakeTgp({RawFrame(3, 3)}));
  folder.Write("readme.txt", {'n', 'o'});
  folder.Write("walk9.tbf", MakeTbf(RawFrame(2, 5)));
  folder.Write("WALK3.TBF", MakeTbf(RawFrame(1, 1)));
  Open(folder.Write("walk2.tbf", MakeTbf(RawFrame(4, 1))));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  std::vector<std::string> opened;
  for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp}) {
    QTest::keyClick(&frame, key);
    opened.push_back(state.fileName);
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"WALK3", "walk9", "walk10", "walk2", "walk10"}));
  EXPECT_EQ(state.multiFrame, 1);
  EXPECT_EQ(state.width, 3);
}

// Another program rewrites the file on show the way noxatool does, under a
// temporary name renamed over it: the window reads it again by itself and
// keeps the frame number; F5 does the same, and a frame number the new file
// lacks gives way to Open's first frame.
TEST_F(AddedCommandsTest, TheFileOnShowIsReadAgainWhenItChangesOrOnF5) {
  const std::string path = folder.Write("walk.tgp", MakeTgp({RawFrame(4, 4), RawFrame(3, 3), RawFrame(2, 2)}));
  Open(path);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  QTest::keyClick(&frame, Qt::Key_End);
  ASSERT_EQ(state.width, 2);

  const std::string replacement =
      folder.Write("walk.tgp.new", MakeTgp({RawFrame(4, 4), RawFrame(3, 3), RawFrame(7, 5)}));
  std::filesystem::rename(replacement, path);
  QTRY_COMPARE_WITH_TIMEOUT(state.width, 7, kDeadlineMilliseconds);
  EXPECT_EQ(state.currentFrame, 2);

  folder.Write("walk.tgp", MakeTgp({RawFrame(6, 1)}));
  QTest::keyClick(&frame, Qt::Key_F5);
  EXPECT_EQ(state.currentFrame, 0);
  EXPECT_EQ(state.width, 6);
  EXPECT_TRUE(ui.Messages().empty());
}

// How long a box stays "open" after the file under it changed: the watch's
// 150 ms of quiet many times over. Nothing may change in that time, so the
// wait is fixed; what comes after the box is waited for as it shows.
constexpr int kBoxOpenMilliseconds = 1000;

// A change on disk while a command's message box is open is read once that
// command has ended, by one Reload: the box's paints see the file of the
// command, the frame on show stays until then.
TEST_F(AddedCommandsTest, AChangeOnDiskWaitsForTheOpenBoxThenIsReadOnce) {
  Open(folder.Write("pic.tbf", MakeTbf(RawFrame(4, 4))));
  ASSERT_EQ(state.width, 4);
  int boxes = 0;
  ui.whileMessageShown = [&](const noxa::test::UiEvent&) {
    if (++boxes > 1) return;
    folder.Write("pic.tbf", MakeTbf(RawFrame(6, 5)));
    QTest::qWait(kBoxOpenMilliseconds);
    folder.Write("pic.tbf", MakeTbf(RawFrame(7, 5)));
    QTest::qWait(kBoxOpenMilliseconds);
    EXPECT_EQ(state.width, 4) << "the file was read again under the box";
  };
  Run(kIdDDrawInfo);
  int repaints = 0;
  ui.onRepaint = [&] { ++repaints; };
  QTRY_COMPARE_WITH_TIMEOUT(state.width, 7, kDeadlineMilliseconds);
  QTest::qWait(kBoxOpenMilliseconds);
  EXPECT_EQ(repaints, 1) << "one Reload for both changes";
  EXPECT_EQ(boxes, 1);
}

// The same while a Reload's own box is open: a file whose frame cannot be
// allocated stops that Reload at "Open Error!"; a second change under the
// box is read only after that Reload has ended.
TEST_F(AddedCommandsTest, AChangeUnderAReloadsBoxIsReadAfterThatReload) {
  const std::string path = folder.Write("pic.tbf", MakeTbf(RawFrame(4, 4)));
  Open(path);
  ASSERT_EQ(state.width, 4);
  int boxes = 0;
  ui.whileMessageShown = [&](const noxa::test::UiEvent&) {
    if (++boxes > 1) return;
    folder.Write("pic.tbf", MakeTgp({RawFrame(6, 5), RawFrame(2, 2)}));
    QTest::qWait(kBoxOpenMilliseconds);
    EXPECT_EQ(state.width, noxa::test::HugeFrame().width) << "the file was read again under the box";
  };
  folder.Write("pic.tbf", MakeTbf(noxa::test::HugeFrame()));
  QTRY_COMPARE_WITH_TIMEOUT(state.width, 6, kDeadlineMilliseconds);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_TRUE(ui.Messages()[0].starts_with("Open Error!|")) << ui.Messages()[0];
  EXPECT_EQ(state.frames.numFrames, 2);
  EXPECT_NE(state.imageSurface, nullptr) << "the second Reload's frame is drawn";
}

}  // namespace
