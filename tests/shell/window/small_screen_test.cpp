// The window's menus on a small screen: run with the other shell tests on
// the offscreen platform's screen, and again (ctest
// shell_small_screen_at_scale_2) on a 2048 x 1000 screen at scale factor 2,
// which is 1024 x 500 for the window: a laptop's screen at twice the scale,
// smaller than 1024 x 768. A menu taller than the screen breaks into columns
// that cover it.

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "app/window/main_frame.h"
#include "support/fakes.h"
#include "viewer/viewer_state.h"

namespace {

TEST(WindowOnASmallScreen, EveryMenuStaysOneColumnWithinTheScreen) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2")) {
    ASSERT_EQ(screen->devicePixelRatio(), 2.0);
    ASSERT_EQ(screen->availableGeometry().size(), QSize(1024, 500));
  }
  noxa::ViewerState state;
  noxa::test::FakeUserInterface ui;
  CMainFrame frame(state, ui);
  ASSERT_TRUE(frame.Create());
  for (QAction* popup : frame.menuBar()->actions()) {
    QMenu* menu = popup->menu();
    SCOPED_TRACE(popup->text().toStdString());
    // Below the menu bar's line, as it opens.
    EXPECT_LE(menu->sizeHint().height(), screen->availableGeometry().height() - frame.menuBar()->sizeHint().height());
    int left = -1;
    for (QAction* item : menu->actions()) {
      if (!item->isVisible()) continue;
      if (left < 0) left = menu->actionGeometry(item).left();
      EXPECT_EQ(menu->actionGeometry(item).left(), left) << item->text().toStdString();
    }
  }
}

}  // namespace
