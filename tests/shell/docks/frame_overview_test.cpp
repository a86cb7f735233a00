// The frame overview in the real main window on the offscreen platform: a
// picture for each frame with the frame's own colours, a click or Enter
// showing that frame as Go to frame does, the frame on show marked and kept
// in sight, the window's keys kept while the overview has the focus, and no
// picture of a file once another is open.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QTest>

#include "app/docks/frame_overview.h"
#include "app/docks/frame_overview_model.h"
#include "app/docks/overview_list_view.h"
#include "app/window/command_table.h"
#include "app/window/main_frame.h"
#include "format/decoding/pixel_convert.h"
#include "shell/shown_window.h"
#include "support/fakes.h"
#include "support/fixtures.h"
#include "viewer/viewer_state.h"

namespace {

using namespace noxa::shell;
using noxa::test::FlatFrame;
using noxa::test::FrameRecipe;
using noxa::test::MakeTbf;
using noxa::test::MakeTgp;
using noxa::test::RawFrame;
using noxa::testing::ColourOfWord;

constexpr int kDeadlineMilliseconds = 20000;

// A frame of one colour, the 5-6-5 word `word`.
std::vector<FrameRecipe> FlatFrames(int count, int firstWord) {
  std::vector<FrameRecipe> frames;
  for (int i = 0; i < count; ++i) frames.push_back(FlatFrame(8, 8, firstWord + i));
  return frames;
}

class FrameOverviewTest : public noxa::testing::ShownWindowTest {
 protected:
  void SetUp() override { ShowWindow(800, 560, true); }

  void ShowOverview() {
    Run(kIdViewFrameOverview);
    ASSERT_TRUE(frame.IsFrameOverviewShown());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&List()));
  }

  FrameOverviewModel& Model() { return frame.Overview()->Model(); }
  OverviewListView& List() { return frame.Overview()->List(); }
  QImage Picture(int row) { return Model().index(row).data(Qt::DecorationRole).value<QImage>(); }
  // The colour at the middle of a row's picture, once it is there.
  std::optional<QRgb> MiddleOf(int row) {
    const QImage picture = Picture(row);
    if (picture.isNull()) return std::nullopt;
    return picture.pixel(picture.width() / 2, picture.height() / 2);
  }
  bool AllPicturesShown(int rows) {
    for (int row = 0; row < rows; ++row) {
      if (Picture(row).isNull()) return false;
    }
    return true;
  }
  void Click(int row) {
    const QRect cell = List().visualRect(Model().index(row));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, cell.center());
  }
  bool InSight(int row) { return List().viewport()->rect().intersects(List().visualRect(Model().index(row))); }
};

// Every frame of a set is drawn at one scale, the one that fits its longest
// side into the square: small sets enlarged by a whole factor, large ones
// reduced, so that a smaller frame looks smaller. Each picture is centred in
// its square, the number under it, painted in the overview's grid.
TEST_F(FrameOverviewTest, EachFrameIsAPictureOfItsPixelsAtTheSetsOneScale) {
  // Small frames alone: the longest side 4 goes 16 times, and the 3 x 3 frame with it.
  Open(folder.Write("small.tgp", MakeTgp({RawFrame(4, 2, 0x1000), FlatFrame(3, 3, 0x07E0)})));
  ShowOverview();
  QTRY_VERIFY_WITH_TIMEOUT(AllPicturesShown(2), kDeadlineMilliseconds);
  // 4 x 2 at 16 times: 64 x 32, from row 16 of the square.
  const QImage walk = Picture(0);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(walk.pixel(x * 16 + 8, 16 + y * 16 + 8), ColourOfWord(0x1000 + y * 4 + x)) << x << "," << y;
      EXPECT_EQ(walk.pixel(x * 16 + 15, 16 + y * 16), ColourOfWord(0x1000 + y * 4 + x)) << x << "," << y;
    }
  }
  EXPECT_EQ(qAlpha(walk.pixel(0, 0)), 0) << "the square outside the picture is clear";
  // 3 x 3 at 16 times too: 48 x 48 from (8, 8), not the 63 x 63 it would fill alone.
  const QImage square = Picture(1);
  EXPECT_EQ(square.pixel(8, 8), ColourOfWord(0x07E0));
  EXPECT_EQ(square.pixel(55, 55), ColourOfWord(0x07E0));
  EXPECT_EQ(qAlpha(square.pixel(7, 32)), 0);
  EXPECT_EQ(qAlpha(square.pixel(56, 32)), 0);

  Open(
      folder.Write("walk.tgp", MakeTgp({RawFrame(4, 2, 0x1000), RawFrame(200, 100, 0x2000), FlatFrame(3, 3, 0xF800)})));
  ASSERT_EQ(Model().rowCount(), 3);
  QTRY_VERIFY_WITH_TIMEOUT(AllPicturesShown(3), kDeadlineMilliseconds);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Model().index(row).data(Qt::DisplayRole).toString(), QString::number(row));
    EXPECT_EQ(Picture(row).size(), QSize(64, 64));
  }
  // 200 x 100 reduced to 64 x 32 by nearest neighbour: target (x, y) is frame (x * 200 / 64, y * 100 / 32).
  const QImage large = Picture(1);
  for (int y : {0, 13, 31}) {
    for (int x : {0, 21, 63})
      EXPECT_EQ(large.pixel(x, 16 + y), ColourOfWord(0x2000 + (y * 100 / 32) * 200 + x * 200 / 64));
  }
  // Beside it the 4 x 2 and 3 x 3 frames are a pixel each (4 x 64 / 200 rounds to 1), in the middle.
  const auto drawnPixels = [](const QImage& picture) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) count += qAlpha(picture.pixel(x, y)) != 0;
    }
    return count;
  };
  EXPECT_EQ(drawnPixels(Picture(0)), 1);
  EXPECT_EQ(Picture(2).pixel(31, 31), ColourOfWord(0xF800));
  EXPECT_EQ(drawnPixels(Picture(2)), 1);
  const QImage shown = List().viewport()->grab().toImage();
  const QRect cell = List().visualRect(Model().index(2));
  bool painted = false;
  for (int y = cell.top(); y <= cell.bottom() && !painted; ++y) {
    for (int x = cell.left(); x <= cell.right() && !painted; ++x) painted = shown.pixel(x, y) == ColourOfWord(0xF800);
  }
  EXPECT_TRUE(painted) << "frame 2's red is painted in its cell";
}

// A frame whose decode met damage carries a red sign in its square's
// corner and the frame information's words as its tooltip; a whole frame
// carries neither.
TEST_F(FrameOverviewTest, ADamagedFrameIsMarkedWithWhatIsWrongAsItsTooltip) {
  noxa::test::Bytes cut = noxa::test::MakeTaf(16, {FlatFrame(4, 4, 0x001F), FlatFrame(4, 4, 0x001F)});
  cut.resize(cut.size() - 7);  // the second stream keeps 12 whole pixels of 16
  Open(folder.Write("cut.taf", cut));
  ShowOverview();
  QTRY_VERIFY_WITH_TIMEOUT(AllPicturesShown(2), kDeadlineMilliseconds);
  EXPECT_FALSE(Model().index(0).data(Qt::ToolTipRole).isValid());
  EXPECT_EQ(Model().index(1).data(Qt::ToolTipRole).toString(),
            QString("the file ends at byte %1; the last 4 pixels are black").arg(cut.size()));
  const QPoint inSign(52, 8);  // in the top right corner, beside the sign's mark
  EXPECT_EQ(Picture(0).pixel(inSign), ColourOfWord(0x001F));
  const QRgb sign = Picture(1).pixel(inSign);
  EXPECT_TRUE(qRed(sign) > 150 && qGreen(sign) < 60 && qBlue(sign) < 60) << std::hex << sign;
  EXPECT_EQ(Picture(1).pixel(8, 40), ColourOfWord(0x001F)) << "the rest of the picture is the frame's";
}

// With the key colour on, the key's pixels show the view's background in
// the pictures as in the view, and the pictures follow a new background.
TEST_F(FrameOverviewTest, PicturesFollowTheViewsBackgroundAndKeyColour) {
  FrameRecipe keyed{0, 4, 4, {}};
  for (int i = 0; i < 16; ++i) noxa::test::PutLe16(keyed.stream, i % 4 < 2 ? 0xF81F : 0x07E0);
  Open(folder.Write("keyed.tgp", MakeTgp({keyed})));
  ShowOverview();
  QTRY_VERIFY_WITH_TIMEOUT(AllPicturesShown(1), kDeadlineMilliseconds);
  EXPECT_EQ(Picture(0).pixel(8, 8), ColourOfWord(0xF81F)) << "the key's own colour while the key is off";
  const auto keyPixelIs = [&](QPoint at, QRgb colour) {
    const QImage picture = Picture(0);
    return !picture.isNull() && picture.pixel(at) == colour;
  };
  Run(kIdKeyTransparent);
  QTRY_VERIFY_WITH_TIMEOUT(keyPixelIs({8, 8}, qRgb(0, 0, 0)), kDeadlineMilliseconds);
  const QRgb green = Picture(0).pixel(40, 8);
  EXPECT_TRUE(qGreen(green) > 240 && qRed(green) == 0 && qBlue(green) == 0) << std::hex << green;
  Run(kIdBackdropCheckerboard);
  QTRY_VERIFY_WITH_TIMEOUT(keyPixelIs({1, 1}, qRgb(204, 204, 204)), kDeadlineMilliseconds);
  EXPECT_EQ(Picture(0).pixel(5, 1), qRgb(153, 153, 153));
  EXPECT_EQ(Picture(0).pixel(40, 8), green);
}

// A TBF, an unrecognised file and a file opened while the overview was
// hidden: nothing listed, and no work done until it is shown.
TEST_F(FrameOverviewTest, OnlyAFrameSetIsListedAndOnlyOnceShown) {
  Open(folder.Write("walk.tgp", MakeTgp(FlatFrames(5, 0x0100))));
  EXPECT_EQ(Model().rowCount(), 0) << "hidden";
  ShowOverview();
  EXPECT_EQ(Model().rowCount(), 5);
  Open(folder.Write("gem.tbf", MakeTbf(RawFrame(4, 4))));
  ASSERT_EQ(state.fileOpen, 1);
  EXPECT_EQ(Model().rowCount(), 0);
  Open(folder.Write("notes.tgp", {'h', 'e', 'l', 'l', 'o'}));
  EXPECT_EQ(Model().rowCount(), 0);
  Run(kIdViewFrameOverview);
  EXPECT_FALSE(frame.IsFrameOverviewShown());
  EXPECT_FALSE(frame.CommandAction(kIdViewFrameOverview)->isChecked());
}

// A click and Enter take Go to frame's path: the frame loads into the view.
TEST_F(FrameOverviewTest, AClickOrEnterShowsThatFrame) {
  Open(folder.Write("walk.tgp", MakeTgp({RawFrame(4, 4, 0x1000), RawFrame(3, 5, 0x2000), RawFrame(6, 2, 0x3000),
                                         RawFrame(2, 2, 0x4000), RawFrame(5, 5, 0x5000), RawFrame(2, 3, 0x6000),
                                         RawFrame(3, 3, 0x7000), RawFrame(4, 1, 0x8000)})));
  ShowOverview();
  Click(2);
  EXPECT_EQ(state.currentFrame, 2);
  EXPECT_EQ(state.width, 6);
  EXPECT_EQ(state.height, 2);
  EXPECT_EQ(Decoded(5, 1), ColourOfWord(0x3000 + 11));
  EXPECT_TRUE(Model().index(2).data(FrameOverviewModel::kOnShowRole).toBool());
  EXPECT_TRUE(ui.Messages().empty());

  // Down moves the keyboard's choice a row, under the frame it was on;
  // Enter shows it.
  List().setFocus();
  QTRY_VERIFY_WITH_TIMEOUT(List().hasFocus(), kDeadlineMilliseconds);
  const QRect from = List().visualRect(List().currentIndex());
  QTest::keyClick(&List(), Qt::Key_Down);
  const int chosen = List().currentIndex().row();
  ASSERT_GT(chosen, 2);
  EXPECT_EQ(List().visualRect(List().currentIndex()).left(), from.left());
  EXPECT_GT(List().visualRect(List().currentIndex()).top(), from.top());
  EXPECT_EQ(state.currentFrame, 2) << "only the choice moved";
  QTest::keyClick(&List(), Qt::Key_Return);
  EXPECT_EQ(state.currentFrame, chosen);
  EXPECT_EQ(Decoded(0, 0), ColourOfWord(0x1000 * (chosen + 1)));
}

// The mark follows Next and the last frame, and the overview scrolls to it.
TEST_F(FrameOverviewTest, TheFrameOnShowIsMarkedAndKeptInSight) {
  Open(folder.Write("walk.tgp", MakeTgp(FlatFrames(400, 0x0100))));
  ShowOverview();
  const auto marked = [&] {
    std::vector<int> rows;
    for (int row = 0; row < Model().rowCount(); ++row) {
      if (Model().index(row).data(FrameOverviewModel::kOnShowRole).toBool()) rows.push_back(row);
    }
    return rows;
  };
  EXPECT_EQ(marked(), std::vector<int>{0});
  Run(kIdNextFrame);
  EXPECT_EQ(marked(), std::vector<int>{1});
  EXPECT_TRUE(Model().index(1).data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(Model().index(0).data(Qt::BackgroundRole).isValid());
  Run(kIdLastFrame);
  EXPECT_EQ(marked(), std::vector<int>{399});
  QTRY_VERIFY_WITH_TIMEOUT(InSight(399), kDeadlineMilliseconds);
  EXPECT_FALSE(InSight(0));
  QTRY_VERIFY_WITH_TIMEOUT(MiddleOf(399) == ColourOfWord(0x0100 + 399), kDeadlineMilliseconds);
}

// With the overview focused, the window's keys do what they do anywhere.
TEST_F(FrameOverviewTest, TheWindowsKeysKeepTheirMeaningsInTheOverview) {
  Open(folder.Write("a.tgp", MakeTgp(FlatFrames(40, 0x0100))));
  folder.Write("b.tgp", MakeTgp(FlatFrames(3, 0x0200)));
  ShowOverview();
  List().setFocus();
  QTRY_VERIFY_WITH_TIMEOUT(List().hasFocus(), kDeadlineMilliseconds);
  struct Case {
    Qt::Key key;
    std::function<bool()> done;
    const char* what;
  };
  const std::vector<Case> cases = {
      {Qt::Key_Space, [&] { return state.currentFrame == 1; }, "Space: next"},
      {Qt::Key_Right, [&] { return state.currentFrame == 2; }, "Right: next"},
      {Qt::Key_Left, [&] { return state.currentFrame == 1; }, "Left: previous"},
      {Qt::Key_Home, [&] { return state.currentFrame == 0; }, "Home: previous"},
      {Qt::Key_End, [&] { return state.currentFrame == 39; }, "End: the last"},
      {Qt::Key_2, [&] { return frame.CommandAction(kIdZoom2)->isChecked(); }, "2: zoom"},
      {Qt::Key_F, [&] { return frame.CommandAction(kIdZoomFit)->isChecked(); }, "F: fit"},
      {Qt::Key_P, [&] { return frame.IsPlaying(); }, "P: play"},
      {Qt::Key_P, [&] { return !frame.IsPlaying(); }, "P: pause"},
      {Qt::Key_PageDown, [&] { return state.fileName == "b"; }, "Page Down: the next file"},
      {Qt::Key_PageUp, [&] { return state.fileName == "a"; }, "Page Up: the previous file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTest::keyClick(&List(), c.key);
    EXPECT_TRUE(c.done());
    EXPECT_TRUE(List().hasFocus());
  }
  EXPECT_EQ(Model().rowCount(), 40) << "a.tgp again";
}

// Pictures of the file shown before never stand for the new file's frames,
// even when its decodes were still under way.
TEST_F(FrameOverviewTest, AnotherFileDropsThePicturesOfTheOldOne) {
  const std::string before = folder.Write("before.tgp", MakeTgp(FlatFrames(60, 0x0100)));
  const std::string after = folder.Write("after.tgp", MakeTgp(FlatFrames(60, 0x8000)));
  ShowOverview();
  Open(before);
  // Every row asked for, decoded and handed over, but not yet received.
  for (int row = 0; row < Model().rowCount(); ++row) ASSERT_TRUE(Picture(row).isNull());
  ASSERT_TRUE(Model().Thumbnails().WaitForWorkers(kDeadlineMilliseconds));
  // Each picture looked at as it arrives, before a later one could replace it.
  std::vector<int> oldShown;
  const QMetaObject::Connection watch =
      QObject::connect(&Model(), &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex&) {
        const std::optional<QRgb> middle = MiddleOf(from.row());
        if (middle && *middle != ColourOfWord(0x8000 + from.row())) oldShown.push_back(from.row());
      });
  Open(after);
  for (int row = 0; row < Model().rowCount(); ++row) EXPECT_FALSE(MiddleOf(row).has_value()) << row;
  QTRY_VERIFY_WITH_TIMEOUT(AllPicturesShown(Model().rowCount()), kDeadlineMilliseconds);
  QObject::disconnect(watch);
  EXPECT_EQ(oldShown, std::vector<int>{});
  EXPECT_EQ(MiddleOf(59), ColourOfWord(0x8000 + 59));
}

}  // namespace
