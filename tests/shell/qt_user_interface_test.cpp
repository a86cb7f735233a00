// The Qt user interface: filter translation, message captions, and the Go to
// frame dialog run through it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include "app/dialogs/goto_frame_dlg.h"
#include "qt_adapters/qt_user_interface.h"
#include "shell/shell_test_support.h"

namespace {

// Each filter is read as description|pattern pairs ending in "||", and each pair becomes Qt's
// "description (patterns)" with semicolons turned into spaces. So "TGA file (*.tga)|*.tga||" gives
// "TGA file (*.tga) (*.tga)". The cases also show four edge results: a description with no pattern
// yields nothing, nothing after the first complete "||" is read, a missing final "||" still gives
// the pair, and an empty input gives an empty list.
TEST(QtFileFilters, TranslatesBarSeparatedPairs) {
  const std::pair<std::string, QStringList> cases[] = {
      {"Image files (*.tbf,*.tgp,*.taf)|*.tbf;*.tgp;*.taf|TBF files (*.tbf)|*.tbf|"
       "TGP files (*.tgp)|*.tgp|TAF files (*.taf)|*.taf||",
       {"Image files (*.tbf,*.tgp,*.taf) (*.tbf *.tgp *.taf)", "TBF files (*.tbf) (*.tbf)",
        "TGP files (*.tgp) (*.tgp)", "TAF files (*.taf) (*.taf)"}},
      {"TGA file (*.tga)|*.tga||", {"TGA file (*.tga) (*.tga)"}},
      {"List file (list.txt)|list.txt||", {"List file (list.txt) (list.txt)"}},
      {"", {}},
      {"Lonely description", {}},
      {"A|*.a||B|*.b||", {"A (*.a)"}},
      {"A|*.a", {"A (*.a)"}},
      {"A||B|*.b||", {"B (*.b)"}},
  };
  for (const auto& [filter, want] : cases) {
    EXPECT_EQ(noxa::QtFileFilters(filter), want) << filter;
  }
}

// An empty caption is replaced by the application name. A caption that is given, and the owner
// widget, reach the logged dialog unchanged.
TEST(QtUserInterface, MessageWithoutCaptionIsCaptionedWithTheApplicationName) {
  noxa::testing::MessageLog log;
  QWidget owner;
  noxa::QtUserInterface ui(&owner, log.Dialogs());
  ui.MessageBox("Jobs Done!", "Save All");
  ui.MessageBox("Can`t do that!", "", noxa::MessageIcon::Stop);
  ASSERT_EQ(log.messages.size(), 2u);
  EXPECT_EQ(log.messages[0].caption, QStringLiteral("Save All"));
  EXPECT_EQ(log.messages[0].owner, &owner);
  EXPECT_EQ(log.messages[1].caption, QStringLiteral("NOXA"));
  EXPECT_EQ(log.messages[1].icon, noxa::MessageIcon::Stop);
}

TEST(QtUserInterface, GotoFrameDialogHandsBackItsValueOnCancel) {
  noxa::testing::MessageLog log;
  noxa::QtUserInterface ui(nullptr, log.Dialogs());
  // The zero-delay timer fires inside the dialog's own modal loop, because GotoFrameDialog does
  // not return until the dialog closes.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<CGotoFrameDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->LastFrameField()->text(), QStringLiteral("9"));
    // Selecting all first makes the typed 6 replace the starting value 1 instead of being appended
    // to it.
    dialog->CurrentFrameField()->selectAll();
    QTest::keyClicks(dialog->CurrentFrameField(), QStringLiteral("6"));
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  // Even though Escape cancels the dialog, the value typed in the field is what comes back, not
  // the frame it opened on.
  EXPECT_EQ(ui.GotoFrameDialog(1, 9), 6);
  EXPECT_TRUE(log.messages.empty());
}

// The open dialog's type list shows the filter texts exactly, without the
// pattern a second time in parentheses.
TEST(QtUserInterface, OpenDialogShowsTheFilterTextsAsWritten) {
  noxa::testing::MessageLog log;
  noxa::QtUserInterface ui(nullptr, log.Dialogs());
  QStringList shown;
  QTimer::singleShot(0, [&shown] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // The type list is found by the object name Qt's own file dialog gives it, so the test needs
    // Qt's dialog rather than a platform one.
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    for (int i = 0; i < types->count(); ++i) shown.append(types->itemText(i));
    dialog->reject();
  });
  noxa::FileDialogRequest request;
  request.filter = "Image files (*.tbf,*.tgp,*.taf)|*.tbf;*.tgp;*.taf|List file (list.txt)|list.txt||";
  // Rejecting the dialog makes OpenFileDialog report false.
  EXPECT_FALSE(ui.OpenFileDialog(request));
  EXPECT_EQ(shown, (QStringList{"Image files (*.tbf,*.tgp,*.taf)", "List file (list.txt)"}));
}

// RequestRepaint must do nothing both before any owner is set and after the owner has been
// deleted, and Owner() then reads null.
TEST(QtUserInterface, RepaintWithoutWindowDoesNothing) {
  noxa::QtUserInterface ui;
  ui.RequestRepaint();
  auto* owner = new QWidget;
  ui.SetOwner(owner);
  delete owner;  // the owner is watched, so a gone window is never touched
  ui.RequestRepaint();
  EXPECT_EQ(ui.Owner(), nullptr);
}

// Counts its paint events, so a test can tell whether a widget was repainted.
class PaintCounter : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(QtUserInterface, RepaintPaintsTheMainWindowsViewAtOnce) {
  QMainWindow frame;
  auto* view = new PaintCounter;
  frame.setCentralWidget(view);
  frame.resize(200, 150);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  // Flushes the paints caused by showing the window, so that `before` counts only what happened
  // earlier.
  QApplication::processEvents();
  const int before = view->paints;
  noxa::QtUserInterface ui(&frame);
  // No events are processed after this call, so any counted paint must have happened synchronously
  // inside RequestRepaint.
  ui.RequestRepaint();
  EXPECT_GT(view->paints, before) << "the view must be painted before the request returns";
}

// Every frame step asks for a repaint: the bars around the view show nothing
// of the viewer's state, and repainting them too doubled the cost of a step.
TEST(QtUserInterface, RepaintLeavesTheBarsAroundTheViewAlone) {
  QMainWindow frame;
  frame.setCentralWidget(new PaintCounter);
  auto* bar = new PaintCounter;
  bar->setMinimumHeight(20);
  frame.setMenuWidget(bar);
  frame.resize(200, 150);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  QApplication::processEvents();
  const int before = bar->paints;
  noxa::QtUserInterface ui(&frame);
  ui.RequestRepaint();
  // Processing events here lets a queued update reach the bar too, so a deferred repaint of the
  // bar would still be counted.
  QApplication::processEvents();
  EXPECT_EQ(bar->paints, before);
}

}  // namespace
