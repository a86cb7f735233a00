// The frame information dock in the real main window on the offscreen
// platform: its words for good and damaged files, the unread header bytes,
// the pixel under the pointer and a paletted set's swatches.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "app/docks/frame_info_dock.h"
#include "app/docks/palette_view.h"
#include "app/window/command_table.h"
#include "app/window/main_frame.h"
#include "app/window/nox_view.h"
#include "core/viewer/viewer_commands_fixture.h"
#include "shell/shown_window.h"
#include "support/fakes.h"
#include "support/fixtures.h"
#include "viewer/viewer_state.h"

namespace {

using namespace noxa::shell;
using noxa::test::Bytes;
using noxa::test::MakeTaf;
using noxa::test::MakeTbf;
using noxa::test::MakeTgp;
using noxa::test::RawFrame;

class FrameInfoDockTest : public noxa::testing::ShownWindowTest {
 protected:
  void SetUp() override { ShowWindow(900, 600); }

  using ShownWindowTest::Open;
  void Open(const std::string& name, const Bytes& bytes) { ShownWindowTest::Open(folder.Write(name, bytes)); }
  FrameInfoDock& Dock() { return *frame.FrameInformation(); }
  void ShowDock() {
    if (Dock().isHidden()) Run(kIdViewFrameInformation);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dock().isVisible(); }));
  }
  static void MoveOver(QWidget& widget, QPoint at) {
    QMouseEvent event(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
  }
};

// Hidden until asked for, like everything the window adds; the View row
// shows it, its check mark follows it, and the row hides it again.
TEST_F(FrameInfoDockTest, HiddenUntilTheViewRowShowsIt) {
  ASSERT_NE(frame.FrameInformation(), nullptr);
  EXPECT_TRUE(Dock().isHidden());
  EXPECT_FALSE(frame.CommandAction(kIdViewFrameInformation)->isChecked());
  frame.AcceleratorAction(kIdViewFrameInformation)->trigger();
  EXPECT_TRUE(Dock().isVisible());
  EXPECT_TRUE(frame.CommandAction(kIdViewFrameInformation)->isChecked());
  EXPECT_EQ(Dock().Text(), "No file on show.");
  Run(kIdViewFrameInformation);
  EXPECT_TRUE(Dock().isHidden());
  EXPECT_FALSE(frame.CommandAction(kIdViewFrameInformation)->isChecked());
}

// What the dock says of each file, damaged or whole, in noxatool's words,
// for the frame on show.
TEST_F(FrameInfoDockTest, SaysWhatTheFrameOnShowHoldsAndWhatIsWrong) {
  Bytes cut = MakeTaf(16, {RawFrame(2, 2), RawFrame(4, 4)});
  cut.resize(cut.size() - 7);  // the second stream keeps 25 of its 32 bytes: 12 whole pixels
  Bytes outside = MakeTaf(16, {RawFrame(2, 2)});
  noxa::test::PokeLe32(outside, 787 + 10, 99999);
  const std::string tafHeader =
      "Unread file header bytes: 8-11 (file offset 8): EE EE EE EE; 780-786 (file offset 780): EE EE EE EE EE EE EE\n"
      "Unread frame header bytes: none\n";
  struct Case {
    const char* name;
    Bytes bytes;
    int nexts;         // Next presses after Open
    std::string want;  // the lines, each ending in a line feed
  } cases[] = {
      {"good.tbf", MakeTbf(RawFrame(3, 2)), 0,
       "File: good.tbf\nFrame: 0 of 1 (counted from 0)\nSize: 3 x 2\nPixels: 16-bit colour, raw (pakFlag 0)\n"
       "Unread file header bytes: none\n"
       "Unread frame header bytes: 4-5 (file offset 4): EE EE; 8-11 (file offset 8): EE EE EE EE\n"
       "Problems: none\n"},
      {"cut.taf", cut, 1,
       "File: cut.taf\nFrame: 1 of 2 (counted from 0)\nSize: 4 x 4\nPixels: 16-bit colour, raw (pakFlag 0)\n" +
           tafHeader + "Problem: frame 1: the file ends at byte 848; the last 4 pixels are black\n"},
      {"outside.taf", outside, 0,
       "File: outside.taf\nFrame: 0 of 1 (counted from 0)\nSize: 2 x 2\nPixels: 16-bit colour, raw (pakFlag 0)\n" +
           tafHeader + "Problem: frame 0: pixel stream offset 99999 is past the end of the file\n"},
      {"notes.tgp", Bytes{'T', 'G', 'P', 0, 1, 2, 3}, 0,
       "File: notes.tgp\nNot a TBF, TGP or TAF file: nothing of it is shown.\n"},
  };
  ShowDock();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.name, c.bytes);
    for (int i = 0; i < c.nexts; ++i) Run(kIdNextFrame);
    EXPECT_EQ(Dock().Text().toStdString() + "\n", c.want);
  }
}

// Where modders keep hot spots and flags: the bytes no decoder reads, of the
// file header and of the frame on show, as the file holds them.
TEST_F(FrameInfoDockTest, ShowsTheUnreadHeaderBytesOfATgpFrameInHex) {
  Bytes tgp = MakeTgp({RawFrame(1, 1), RawFrame(2, 1)});
  tgp[4] = 0xA1, tgp[5] = 0x02;
  const std::size_t second = 8 + 16 + 2;
  const Bytes flags = {0x4E, 0x4F, 0x58, 0x41, 0x01, 0x02};
  std::copy(flags.begin(), flags.end(), tgp.begin() + std::ptrdiff_t(second));
  const Bytes hotSpot = {0xDE, 0xAD, 0xBE, 0xEF};
  std::copy(hotSpot.begin(), hotSpot.end(), tgp.begin() + std::ptrdiff_t(second + 8));
  ShowDock();
  Open("flags.tgp", tgp);
  Run(kIdNextFrame);
  const QStringList lines = Dock().Text().split('\n');
  EXPECT_TRUE(lines.contains("Unread file header bytes: 4-5 (file offset 4): A1 02")) << lines.join('\n').toStdString();
  EXPECT_TRUE(
      lines.contains("Unread frame header bytes: 0-5 (file offset 26): 4E 4F 58 41 01 02; "
                     "8-11 (file offset 34): DE AD BE EF"))
      << lines.join('\n').toStdString();
}

// The 5-6-5 word the file stores under the pointer, through the zoom, and
// the colour PNG export gives it; the dock's reads leave the viewer's file
// where it stood.
TEST_F(FrameInfoDockTest, NamesTheStoredWordUnderThePointerOfA16BitSet) {
  Open("words.tbf", MakeTbf(RawFrame(4, 4, 0x8410)));
  const std::int64_t viewerAt = state.file->Tell();
  ShowDock();
  EXPECT_EQ(state.file->Tell(), viewerAt);
  Run(kIdZoom2);
  MoveOver(*frame.View(), {2 * 2 + 1, 2 * 1 + 1});
  // Pixel 6 holds 0x8416: red 16, green 32, blue 22.
  EXPECT_EQ(Dock().PointerText(), "Pointer: x 2, y 1: stored 0x8416; PNG colour #8482b5 (132, 130, 181)");
  MoveOver(*frame.View(), {2 * 4 - 1, 2 * 4 - 1});
  EXPECT_EQ(Dock().PointerText(), "Pointer: x 3, y 3: stored 0x841F; PNG colour #8482ff (132, 130, 255)");
  MoveOver(*frame.View(), {2 * 4, 1});
  EXPECT_EQ(Dock().PointerText(), "") << "beside the frame";
  EXPECT_TRUE(Dock().PaletteSwatches()->isHidden()) << "a 16-bit set has no palette";
}

// A paletted set: the index under the pointer with its 6-bit values, and the
// 256 swatches in the colours PNG export gives them.
TEST_F(FrameInfoDockTest, NamesThePaletteIndexUnderThePointerAndShowsTheSwatches) {
  noxa::Palette palette{};
  for (int i = 0; i < 256; ++i) palette[std::size_t(3 * i)] = std::uint8_t(i % 64);
  palette[3 * 17] = 63, palette[3 * 17 + 1] = 1, palette[3 * 17 + 2] = 32;
  Open("pairs.taf", MakeTaf(19, {{0, 4, 1, {2, 5, 2, 17}}}, &palette));
  ShowDock();
  Run(kIdZoom1);
  MoveOver(*frame.View(), {2, 0});
  EXPECT_EQ(Dock().PointerText(),
            "Pointer: x 2, y 0: index 17 (red 63, green 1, blue 32); PNG colour #ff0482 (255, 4, 130)");
  MoveOver(*frame.View(), {1, 0});
  EXPECT_EQ(Dock().PointerText(), "Pointer: x 1, y 0: index 5 (red 5, green 0, blue 0); PNG colour #140000 (20, 0, 0)");

  PaletteView& swatches = *Dock().PaletteSwatches();
  ASSERT_TRUE(QTest::qWaitFor([&] { return swatches.isVisible(); }));
  const QImage shown = swatches.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.pixel(PaletteView::SwatchCentre(17)), qRgb(255, 4, 130));
  EXPECT_EQ(shown.pixel(PaletteView::SwatchCentre(63)), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(PaletteView::SwatchCentre(64)), qRgb(0, 0, 0)) << "entry 64's red is 0 again";
  EXPECT_EQ(shown.pixel(PaletteView::SwatchCentre(255)), qRgb(255, 0, 0));
  MoveOver(swatches, PaletteView::SwatchCentre(17));
  EXPECT_EQ(Dock().PaletteEntryText(), "Palette index 17 (red 63, green 1, blue 32); PNG colour #ff0482 (255, 4, 130)");
}

}  // namespace
