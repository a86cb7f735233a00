// The docks through the application, with the program's settings: each
// opens at a size that shows what it holds, fresh settings or not, and where
// the user left them (size, side, floating) is kept across runs, while the
// toolbar starts along the top every time.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "app/docks/frame_info_dock.h"
#include "app/docks/frame_overview.h"
#include "app/docks/palette_view.h"
#include "app/settings/recent_file_store.h"
#include "app/startup/nox_app.h"
#include "app/window/command_table.h"
#include "app/window/main_frame.h"
#include "shell/shell_test_support.h"
#include "support/fixtures.h"
#include "viewer/viewer_state.h"

namespace {

using namespace noxa::shell;

class DockLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenProgramSettings()->clear();
    ASSERT_TRUE(folder.isValid());
    // Eight-bit frames: the dock shows the palette's swatches as well.
    const noxa::test::Bytes bytes = noxa::test::MakeTaf(
        8, {noxa::test::RawFrame(40, 30), noxa::test::RawFrame(40, 30), noxa::test::RawFrame(40, 30)});
    path = folder.filePath("gem.taf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  }
  void TearDown() override { OpenProgramSettings()->clear(); }
  CNOXApp::Options Recorded() {
    CNOXApp::Options options;
    options.showMessageBox = log.Shower();
    return options;
  }
  static void Toggle(CMainFrame& frame, int id) {
    frame.CommandAction(id)->trigger();
    QTest::qWait(0);
  }
  // The dock shows its title whole, its lines as lines rather than a word
  // each, and the palette whole.
  static void ExpectReadable(CMainFrame& frame, int leastLines) {
    FrameInfoDock& dock = *frame.FrameInformation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dock.isVisible() && !dock.Text().isEmpty(); }));
    const QFontMetrics metrics = dock.fontMetrics();
    EXPECT_GT(dock.width(), metrics.horizontalAdvance(dock.windowTitle()) + 2 * metrics.averageCharWidth());
    EXPECT_GE(dock.width(), dock.PaletteSwatches()->width());
    const QLabel* text = dock.findChild<QLabel*>(QStringLiteral("frameText"));
    ASSERT_NE(text, nullptr);
    const int lines = int(dock.Text().count(QLatin1Char('\n'))) + 1;
    EXPECT_LE(text->height(), 2 * lines * metrics.lineSpacing()) << dock.Text().toStdString();
    EXPECT_GE(dock.height(), leastLines * metrics.lineSpacing());
  }

  QTemporaryDir folder;
  QString path;
  noxa::testing::MessageLog log;
  noxa::ViewerState state;
};

TEST_F(DockLayoutTest, FrameInformationOpensReadableWithFreshSettings) {
  CNOXApp run(state, Recorded());
  ASSERT_TRUE(run.InitInstance({path}));
  CMainFrame& frame = *run.MainFrame();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  Toggle(frame, kIdViewFrameInformation);
  ExpectReadable(frame, 12);
  // Beside the overview, in the same column, it keeps room for its lines.
  Toggle(frame, kIdViewFrameInformation);
  Toggle(frame, kIdViewFrameOverview);
  Toggle(frame, kIdViewFrameInformation);
  ExpectReadable(frame, 8);
  EXPECT_TRUE(frame.Overview()->isVisible());
  run.ExitInstance();
}

TEST_F(DockLayoutTest, DocksStayWhereTheUserLeftThemAndTheToolbarStartsAlongTheTop) {
  QSize floatingSize;
  {
    CNOXApp run(state, Recorded());
    ASSERT_TRUE(run.InitInstance({path}));
    CMainFrame& frame = *run.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    Toggle(frame, kIdViewFrameInformation);
    Toggle(frame, kIdViewFrameOverview);
    frame.addDockWidget(Qt::LeftDockWidgetArea, frame.Overview());
    frame.FrameInformation()->setFloating(true);
    frame.FrameInformation()->resize(430, 380);
    floatingSize = frame.FrameInformation()->size();
    frame.addToolBar(Qt::LeftToolBarArea, frame.ToolBar());
    QTest::qWait(0);
    // As the program ends: the window closes, then the settings are written.
    frame.close();
    run.ExitInstance();
  }
  CNOXApp restarted(state, Recorded());
  ASSERT_TRUE(restarted.InitInstance({path}));
  CMainFrame& frame = *restarted.MainFrame();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  FrameInfoDock& information = *frame.FrameInformation();
  EXPECT_TRUE(QTest::qWaitFor([&] { return information.isVisible(); }));
  EXPECT_TRUE(information.isFloating());
  EXPECT_EQ(information.size(), floatingSize);
  EXPECT_TRUE(frame.Overview()->isVisible());
  EXPECT_EQ(frame.dockWidgetArea(frame.Overview()), Qt::LeftDockWidgetArea);
  EXPECT_EQ(frame.toolBarArea(frame.ToolBar()), Qt::TopToolBarArea);
  EXPECT_TRUE(frame.ToolBar()->isVisible());
  frame.UpdateCommandUI();
  EXPECT_TRUE(frame.CommandAction(kIdViewFrameInformation)->isChecked());
  EXPECT_TRUE(frame.CommandAction(kIdViewFrameOverview)->isChecked());
  restarted.ExitInstance();
  EXPECT_TRUE(log.messages.empty());
}

}  // namespace
