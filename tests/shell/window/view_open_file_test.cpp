#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <vector>

#include "app/window/nox_view.h"
#include "support/fakes.h"
#include "support/fixtures.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

// The nearest source index of a shown pixel, or -1 when its centre falls on a
// border between two source pixels (either may be shown there).
int NearestSource(int shown, int sourceSize, int shownSize) {
  const int scaled = (2 * shown + 1) * sourceSize;
  return scaled % (2 * shownSize) == 0 ? -1 : scaled / (2 * shownSize);
}

// Open runs on the view's own display: the frame it decodes reaches the view,
// enlarged, in the colours of the decoded buffer.
TEST(ViewOpenFile, OpenedPictureIsPaintedFromItsDecodedPixels) {
  ViewerState state;
  QWidget frame;
  frame.resize(500, 400);
  CNOXView view(state, &frame);
  view.setGeometry(30, 40, 400, 300);
  test::FakeUserInterface ui;
  ASSERT_TRUE(view.PreCreateWindow(&frame, ui));
  ASSERT_EQ(state.bitsPerPixel, 32u);

  constexpr int kWidth = 40, kHeight = 20, kShownWidth = 60, kShownHeight = 30;
  test::TempFolder folder;
  const std::string path = folder.Write("sunset.tbf", test::MakeTbf(test::RawFrame(kWidth, kHeight, 0x1234)));
  ui.openAnswers.push_back(test::ChooseFile(path));
  OnFileOpen(state, ui);
  ASSERT_TRUE(ui.Messages().empty()) << ui.Messages().front();
  ASSERT_EQ(state.fileOpen, 1);

  const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  int checked = 0;
  for (int y = 18; y < kShownHeight; ++y) {  // below the status line
    for (int x = 0; x < kShownWidth; ++x) {
      const int sx = NearestSource(x, kWidth, kShownWidth), sy = NearestSource(y, kHeight, kShownHeight);
      if (sx < 0 || sy < 0) continue;
      const std::uint8_t* bgr0 = &state.pixelBuffer[(sy * kWidth + sx) * 4];
      ASSERT_EQ(shown.pixel(x, y), qRgb(bgr0[2], bgr0[1], bgr0[0])) << "pixel " << x << "," << y;
      ++checked;
    }
  }
  EXPECT_GT(checked, 200);
  EXPECT_EQ(shown.pixel(kShownWidth, 20), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(399, 299), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace noxa
