// Edit > Copy in the real main window on the offscreen platform: the frame
// on show on the clipboard in true colour, clear where the view lets the
// key colour show the background.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include "app/window/command_table.h"
#include "app/window/main_frame.h"
#include "app/window/nox_view.h"
#include "shell/shell_test_support.h"
#include "support/fakes.h"
#include "support/fixtures.h"
#include "viewer/viewer_state.h"

namespace {

using namespace noxa::shell;
using noxa::test::Bytes;
using noxa::test::Words;

// Each test gets a new temporary folder, viewer state, fake user interface and a main window that
// is shown and exposed before the test body runs.
class FrameCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame.Create());
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // Without this, a picture left by an earlier test could pass for this test's copy.
    QGuiApplication::clipboard()->clear();
  }

  void Open(const std::string& name, const Bytes& bytes) {
    // Queues the file answer the fake interface gives when Open asks, so triggering Open reads
    // that file without a dialog.
    ui.openAnswers.push_back(noxa::test::ChooseFile(folder.Write(name, bytes)));
    frame.CommandAction(kIdFileOpen)->trigger();
    ASSERT_EQ(state.fileOpen, 1);
  }

  // The clipboard's picture, as the toolkit's image and as the PNG bytes,
  // which must agree.
  QImage Copied() {
    // Sends Copy through the window's shortcut; with no image on the clipboard this returns a null
    // image, so the callers' size checks fail.
    QTest::keyClick(&frame, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasImage()) return {};
    // Both pictures are converted to one format so that the comparison ignores how each was stored
    // and the alpha can be read.
    const QImage image = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_ARGB32);
    const QImage png = QImage::fromData(data->data("image/png"), "PNG").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(png, image);
    return image;
  }

  noxa::test::TempFolder folder;
  noxa::ViewerState state;
  noxa::test::FakeUserInterface ui;
  // Declared after `state` and `ui`, so those are built first and the window can be constructed
  // from them.
  CMainFrame frame{state, ui};
};

TEST_F(FrameCopyTest, SixteenBitFrameInTrueColourAndClearOnlyWhereTheKeyIsShownSo) {
  Open("colours.tgp", noxa::test::MakeTgp({{0, 4, 1, Words({0x0000, 0xFFFF, 0xF81F, 0x1234})}}));
  const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 255), qRgb(16, 69, 165)};
  QImage copied = Copied();
  ASSERT_EQ(copied.size(), QSize(4, 1));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(copied.pixel(x, 0), colours[x]) << x;

  // With the key shown transparent, only the third word's pixel turns clear, and every other pixel
  // keeps its opaque colour.
  frame.CommandAction(kIdKeyTransparent)->trigger();
  copied = Copied();
  ASSERT_EQ(copied.size(), QSize(4, 1));
  for (int x = 0; x < 4; ++x) {
    // The colour channels of the clear pixel are left unchecked; only its alpha matters.
    EXPECT_EQ(qAlpha(copied.pixel(x, 0)), x == 2 ? 0 : 255) << x;
    if (x != 2) {
      EXPECT_EQ(copied.pixel(x, 0), colours[x]) << x;
    }
  }
}

// Two palette entries of one colour: only the key index is clear.
TEST_F(FrameCopyTest, PalettedFrameIsClearOnlyWhereTheKeyIndexIs) {
  noxa::Palette palette{};
  // Entries 1 and 2 get the same full channels, and entry 3 gets red 40 only.
  for (int channel = 0; channel < 3; ++channel) palette[3 + channel] = palette[6 + channel] = 63;
  palette[9] = 40;
  Open("twins.taf", noxa::test::MakeTaf(noxa::kVideo8, {{1, 3, 1, {1, 1, 1, 2, 1, 3}}}, &palette));
  EXPECT_EQ(Copied().pixel(2, 0), qRgb(162, 0, 0)) << "40 widened to 162";
  // The look is set directly so the key can be palette index 1.
  noxa::ViewLook look = frame.View()->Look();
  look.keyTransparent = true;
  look.indexKey = 1;
  frame.View()->SetLook(look);
  const QImage copied = Copied();
  ASSERT_EQ(copied.size(), QSize(3, 1));
  EXPECT_EQ(qAlpha(copied.pixel(0, 0)), 0);
  EXPECT_EQ(copied.pixel(1, 0), qRgb(255, 255, 255)) << "index 2, of the key's colour, stays";
  EXPECT_EQ(copied.pixel(2, 0), qRgb(162, 0, 0));
}

TEST_F(FrameCopyTest, OnlyCtrlCCopiesAndOnlyAFrameOnShow) {
  // The text is a marker: any copy would replace it.
  QGuiApplication::clipboard()->setText("kept");
  QTest::keyClick(&frame, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept") << "nothing on show";
  Open("one.tbf", noxa::test::MakeTbf(noxa::test::RawFrame(2, 2)));
  QTest::keyClick(&frame, Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept") << "Ctrl+Insert is not Copy";
  EXPECT_EQ(Copied().size(), QSize(2, 2));
}

}  // namespace
