// The view's look in the real main window on the offscreen platform: the
// background behind the frame, the key colour shown as the background at
// every zoom, the status text left out, and the choice kept across runs.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "app/dialogs/key_colour_dlg.h"
#include "app/settings/recent_file_store.h"
#include "app/startup/nox_app.h"
#include "app/window/command_table.h"
#include "app/window/main_frame.h"
#include "app/window/nox_view.h"
#include "shell/shell_test_support.h"
#include "shell/shown_window.h"
#include "support/fakes.h"
#include "support/fixtures.h"
#include "viewer/viewer_state.h"

namespace {

using namespace noxa::shell;
using noxa::test::Bytes;
using noxa::test::Words;

constexpr int kKey = 0xF81F;
constexpr QRgb kTeal = qRgb(0, 90, 120);
// Below the status line, so only the frame and the background are there.
constexpr int kFirstClearRow = 24;

using noxa::testing::AnswerNextDialog;

void ChooseColour(QRgb colour) {
  AnswerNextDialog<QColorDialog>([colour](QColorDialog& dialog) {
    dialog.setCurrentColor(QColor(colour));
    dialog.accept();
  });
}

QRgb CheckerAt(int x, int y) { return ((x / 8 + y / 8) % 2 == 0) ? qRgb(204, 204, 204) : qRgb(153, 153, 153); }

class ViewLookTest : public noxa::testing::ShownWindowTest {
 protected:
  void SetUp() override { ShowWindow(640, 560); }

  using ShownWindowTest::Open;
  void Open(const std::string& name, const Bytes& bytes) {
    ShownWindowTest::Open(folder.Write(name, bytes));
    ASSERT_EQ(state.fileOpen, 1);
    ASSERT_EQ(state.bitsPerPixel, 32u);
  }
  bool Checked(int id) { return frame.CommandAction(id)->isChecked(); }

  // Each source pixel at `factor`: the background where `keyed` says, its own
  // colour everywhere else.
  void ExpectKeyedAt(int factor, const std::function<bool(int, int)>& keyed, QRgb background) {
    SCOPED_TRACE(factor);
    const QImage shown = Grab();
    for (int y = kFirstClearRow / factor + 1; y < std::min(state.height, shown.height() / factor); ++y) {
      for (int x = 0; x < state.width; ++x) {
        const QRgb expected = keyed(x, y) ? background : Decoded(x, y);
        ASSERT_EQ(shown.pixel(x * factor, y * factor), expected) << x << "," << y;
        ASSERT_EQ(shown.pixel(x * factor + factor - 1, y * factor + factor - 1), expected) << x << "," << y;
      }
    }
  }
};

// Black, as the view always was, until another background is asked for; a
// cancelled colour dialog changes nothing.
TEST_F(ViewLookTest, BackgroundsFillTheViewWhereNoFrameIs) {
  Open("gem.tbf", noxa::test::MakeTbf(noxa::test::RawFrame(10, 40)));
  EXPECT_TRUE(Checked(kIdBackdropBlack));
  EXPECT_TRUE(Checked(kIdStatusLineShown));
  EXPECT_FALSE(Checked(kIdKeyTransparent));
  const QRect away(100, 100, 400, 300);
  QImage shown = Grab();
  for (QPoint at : {away.topLeft(), away.center(), away.bottomRight()}) EXPECT_EQ(shown.pixel(at), qRgb(0, 0, 0));

  Run(kIdBackdropCheckerboard);
  EXPECT_TRUE(Checked(kIdBackdropCheckerboard));
  EXPECT_FALSE(Checked(kIdBackdropBlack));
  shown = Grab();
  for (int y = away.top(); y < away.top() + 24; ++y) {
    for (int x = away.left(); x < away.left() + 24; ++x) ASSERT_EQ(shown.pixel(x, y), CheckerAt(x, y)) << x << "," << y;
  }
  EXPECT_EQ(shown.pixel(14, 59), Decoded(9, 39)) << "the frame over it";

  ChooseColour(kTeal);
  Run(kIdBackdropColour);
  EXPECT_TRUE(Checked(kIdBackdropColour));
  shown = Grab();
  for (QPoint at : {away.topLeft(), away.center(), away.bottomRight()}) EXPECT_EQ(shown.pixel(at), kTeal);

  Run(kIdBackdropBlack);
  AnswerNextDialog<QColorDialog>([](QColorDialog& dialog) {
    dialog.setCurrentColor(Qt::red);
    dialog.reject();
  });
  Run(kIdBackdropColour);
  EXPECT_TRUE(Checked(kIdBackdropBlack));
  EXPECT_EQ(Grab().pixel(away.center()), qRgb(0, 0, 0));
  EXPECT_EQ(frame.View()->Look().colour, (noxa::Rgb{0, 90, 120}));
}

// Only the stored key word lets the background through, never a word one
// bit away from it, at the automatic size and every factor and Fit.
TEST_F(ViewLookTest, KeyWordOfASixteenBitSetShowsTheBackgroundAtEveryZoom) {
  noxa::test::FrameRecipe sprite{0, 12, 40, {}};
  const auto keyed = [](int x, int y) { return (x + 2 * y) % 5 == 0; };
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 12; ++x) noxa::test::PutLe16(sprite.stream, keyed(x, y) ? kKey : (x % 2 ? 0xF81E : 0x07E0 + y));
  }
  Open("sprite.tgp", noxa::test::MakeTgp({sprite}));
  ChooseColour(kTeal);
  Run(kIdBackdropColour);
  Run(kIdZoom1);
  ExpectKeyedAt(
      1, [](int, int) { return false; }, kTeal);

  Run(kIdKeyTransparent);
  EXPECT_TRUE(Checked(kIdKeyTransparent));
  for (const auto& [id, factor] : std::vector<std::pair<int, int>>{{kIdZoom1, 1}, {kIdZoom3, 3}, {kIdZoom8, 8}}) {
    Run(id);
    ExpectKeyedAt(factor, keyed, kTeal);
  }
  Run(kIdZoomFit);
  const QImage fitted = Grab();
  const double scale = fitted.height() / 40.0;
  for (int x : {0, 5, 6, 11}) {
    const int y = 39;
    EXPECT_EQ(fitted.pixel(int((x + 0.5) * scale), int((y + 0.5) * scale)), keyed(x, y) ? kTeal : Decoded(x, y)) << x;
  }
  Run(kIdBackdropCheckerboard);
  Run(kIdZoom4);
  const QImage overChecker = Grab();
  EXPECT_EQ(overChecker.pixel(0 * 4 + 1, 35 * 4 + 2), CheckerAt(1, 35 * 4 + 2)) << "(0, 35) holds the key";
  EXPECT_EQ(overChecker.pixel(1 * 4 + 1, 35 * 4 + 2), Decoded(1, 35));

  Run(kIdKeyTransparent);
  Run(kIdZoom1);
  ExpectKeyedAt(
      1, [](int, int) { return false; }, kTeal);
}

// Palette entries 1 and 2 hold one colour; the key is index 1, chosen in the
// key dialog, which also turns the key on.
TEST_F(ViewLookTest, KeyIndexOfAPalettedSetShowsTheBackgroundOnlyWhereThatIndexIs) {
  noxa::Palette palette{};
  for (int channel = 0; channel < 3; ++channel) palette[3 + channel] = palette[6 + channel] = 63;
  palette[9] = 40;
  noxa::test::FrameRecipe sprite{1, 12, 40, {}};
  for (int row = 0; row < 40; ++row) {
    for (int index : {1, 2, 3}) sprite.stream.insert(sprite.stream.end(), {4, std::uint8_t((index + row) % 3 + 1)});
  }
  Open("paletted.taf", noxa::test::MakeTaf(noxa::kVideo8, {sprite}, &palette));
  const auto indexAt = [](int x, int y) { return (x / 4 + 1 + y) % 3 + 1; };
  ASSERT_EQ(Decoded(0, 0), Decoded(8, 0)) << "indices 2 and 1 look the same";

  AnswerNextDialog<KeyColourDlg>([](KeyColourDlg& dialog) {
    EXPECT_EQ(dialog.WordField()->text(), "F81F");
    EXPECT_EQ(dialog.IndexField()->value(), 0);
    dialog.IndexField()->setValue(1);
    dialog.accept();
  });
  Run(kIdChooseKeyColour);
  EXPECT_TRUE(Checked(kIdKeyTransparent));
  EXPECT_EQ(frame.View()->Look().indexKey, 1);
  Run(kIdZoom2);
  ExpectKeyedAt(
      2, [&](int x, int y) { return indexAt(x, y) == 1; }, qRgb(0, 0, 0));
}

TEST_F(ViewLookTest, StatusTextCanBeLeftOutAndBroughtBack) {
  ChooseColour(kTeal);
  Run(kIdBackdropColour);
  Open("gem.tbf", noxa::test::MakeTbf(noxa::test::RawFrame(10, 40)));
  const QRect band(40, 0, 160, 20);  // beside the frame, under the text
  const auto countOther = [&](const QImage& shown) {
    int other = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
      for (int x = band.left(); x <= band.right(); ++x) other += shown.pixel(x, y) != kTeal;
    }
    return other;
  };
  EXPECT_GT(countOther(Grab()), 20);
  Run(kIdStatusLineShown);
  EXPECT_FALSE(Checked(kIdStatusLineShown));
  EXPECT_EQ(countOther(Grab()), 0);
  Run(kIdStatusLineShown);
  EXPECT_TRUE(Checked(kIdStatusLineShown));
  EXPECT_GT(countOther(Grab()), 20);
}

// Bright green on bright green would vanish: off black the status text is
// outlined in black, which shows around its letters; over the black
// background nothing is added (the painting's own test holds its calls).
TEST_F(ViewLookTest, StatusTextIsOutlinedOnBackgroundsOtherThanBlack) {
  Open("gem.tbf", noxa::test::MakeTbf(noxa::test::RawFrame(10, 40)));
  const QRect band(40, 0, 160, 20);  // beside the frame, under the text
  const auto darkAndGreen = [&] {
    int dark = 0, green = 0;
    const QImage shown = Grab();
    for (int y = band.top(); y <= band.bottom(); ++y) {
      for (int x = band.left(); x <= band.right(); ++x) {
        const QRgb c = shown.pixel(x, y);
        dark += qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
        green += qGreen(c) > 200 && qRed(c) < 100 && qBlue(c) < 100;  // letters' cores; their edges are smoothed
      }
    }
    return std::pair(dark, green);
  };
  ChooseColour(qRgb(0, 255, 0));
  Run(kIdBackdropColour);
  EXPECT_GT(darkAndGreen().first, 40) << "the outline";
  Run(kIdBackdropCheckerboard);
  const auto [darkOnChecker, greenOnChecker] = darkAndGreen();
  EXPECT_GT(darkOnChecker, 40) << "the outline";
  EXPECT_GT(greenOnChecker, 20) << "the letters inside it";
  Run(kIdStatusLineShown);
  EXPECT_EQ(darkAndGreen().first, 0) << "no outline without the text";
}

class ViewLookAcrossRuns : public ::testing::Test {
 protected:
  void SetUp() override { OpenProgramSettings()->clear(); }
  void TearDown() override { OpenProgramSettings()->clear(); }
  CNOXApp::Options Recorded() {
    CNOXApp::Options options;
    options.showMessageBox = log.Shower();
    return options;
  }

  noxa::testing::MessageLog log;
  noxa::ViewerState state;
};

TEST_F(ViewLookAcrossRuns, TheChoiceIsRestoredAfterARestart) {
  {
    CNOXApp run(state, Recorded());
    ASSERT_TRUE(run.InitInstance({}));
    CMainFrame& frame = *run.MainFrame();
    EXPECT_EQ(frame.View()->Look(), noxa::ViewLook{}) << "nothing stored: the plain view";
    ChooseColour(kTeal);
    frame.CommandAction(kIdBackdropColour)->trigger();
    AnswerNextDialog<KeyColourDlg>([](KeyColourDlg& dialog) {
      dialog.WordField()->setText("7e0");
      dialog.IndexField()->setValue(200);
      dialog.accept();
    });
    frame.CommandAction(kIdChooseKeyColour)->trigger();
    frame.CommandAction(kIdStatusLineShown)->trigger();
    // Killed here: the choice is already stored.
  }
  CNOXApp restarted(state, Recorded());
  ASSERT_TRUE(restarted.InitInstance({}));
  CMainFrame& frame = *restarted.MainFrame();
  const noxa::ViewLook expected{.backdrop = noxa::ViewBackdrop::Colour,
                                .colour = {0, 90, 120},
                                .keyTransparent = true,
                                .wordKey = 0x07E0,
                                .indexKey = 200,
                                .statusLine = false};
  EXPECT_EQ(frame.View()->Look(), expected);
  frame.UpdateCommandUI();
  EXPECT_TRUE(frame.CommandAction(kIdBackdropColour)->isChecked());
  EXPECT_TRUE(frame.CommandAction(kIdKeyTransparent)->isChecked());
  EXPECT_FALSE(frame.CommandAction(kIdStatusLineShown)->isChecked());
  restarted.ExitInstance();
  EXPECT_TRUE(log.messages.empty());
}

}  // namespace
