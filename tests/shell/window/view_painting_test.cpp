#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QScreen>
#include <vector>

#include "app/window/nox_view.h"
#include "display/memory_surface.h"
#include "qt_adapters/qt_display.h"
#include "qt_adapters/qt_display_primary_surface.h"
#include "support/display_fakes.h"
#include "viewer/surface_operations.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

constexpr int kFrameWidth = 101, kFrameHeight = 60;  // shown at 151 x 90
constexpr int kShownWidth = 151, kShownHeight = 90;
// Below the status line and the saving notice, so only the frame is there.
constexpr int kFirstClearRow = 44;

// Neighbouring pixels differ in red (by column) and green (by row), even after
// the loss of bits at 16 bits per pixel.
QRgb SourceColour(int x, int y) { return qRgb((x * 8) % 256, (y * 4) % 256, 0x88); }

// Writes `colour` as the display stores it: 5-6-5 words low byte first;
// blue, green, red; blue, green, red, 0.
void StorePixel(std::uint8_t* out, std::uint32_t bitsPerPixel, QRgb colour) {
  const int r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
  if (bitsPerPixel == 16) {
    const int word = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    out[0] = std::uint8_t(word), out[1] = std::uint8_t(word >> 8);
    return;
  }
  out[0] = std::uint8_t(b), out[1] = std::uint8_t(g), out[2] = std::uint8_t(r);
  if (bitsPerPixel == 32) out[3] = 0;
}

// The colour those bytes mean: 5 and 6-bit channels widened by repeating their top bits.
QRgb ShownColour(std::uint32_t bitsPerPixel, QRgb colour) {
  if (bitsPerPixel != 16) return colour;
  const int r = qRed(colour) >> 3, g = qGreen(colour) >> 2, b = qBlue(colour) >> 3;
  return qRgb(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2);
}

// Nearest neighbour: the source pixels under the centre of a shown pixel;
// two when the centre falls exactly on a border between them.
std::vector<int> SourceIndices(int shown, int sourceSize, int shownSize) {
  const int scaled = (2 * shown + 1) * sourceSize, index = scaled / (2 * shownSize);
  if (scaled % (2 * shownSize) == 0 && index > 0) return {index, index - 1};
  return {index};
}

bool IsNearestSample(QRgb have, std::uint32_t bitsPerPixel, int x, int y) {
  for (int sx : SourceIndices(x, kFrameWidth, kShownWidth)) {
    for (int sy : SourceIndices(y, kFrameHeight, kShownHeight)) {
      if (have == ShownColour(bitsPerPixel, SourceColour(sx, sy))) return true;
    }
  }
  return false;
}

class ViewPainting : public ::testing::TestWithParam<std::uint32_t> {
 protected:
  void SetUp() override {
    // Away from the window's corner, so screen and view coordinates differ.
    frame_.resize(500, 400);
    view_.setGeometry(30, 40, 400, 300);
    ASSERT_TRUE(view_.PreCreateWindow(nullptr, ui_));
  }

  // Puts the state where a load of a 101 x 60 frame leaves it, at `bitsPerPixel`.
  void ShowFrame(std::uint32_t bitsPerPixel, QRgb (*colour)(int x, int y) = SourceColour) {
    const int bytesPerPixel = BytesPerPixel(bitsPerPixel);
    state_.bitsPerPixel = bitsPerPixel;
    state_.primarySurface = std::make_unique<QtPrimarySurface>(view_, bytesPerPixel);
    state_.backgroundSurface = std::make_unique<MemorySurface>(state_.screenWidth, state_.screenHeight, bytesPerPixel);
    ClearSurface(*state_.backgroundSurface);
    state_.width = kFrameWidth;
    state_.height = kFrameHeight;
    state_.pixelBuffer = AllocatePixelBuffer(FrameBytes(kFrameWidth, kFrameHeight, bytesPerPixel));
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        StorePixel(&state_.pixelBuffer[(y * kFrameWidth + x) * bytesPerPixel], bitsPerPixel, colour(x, y));
      }
    }
    state_.imageSurface = std::make_unique<MemorySurface>(kFrameWidth, kFrameHeight, bytesPerPixel);
    ASSERT_TRUE(UploadPixels(*state_.imageSurface, state_.pixelBuffer.get(), kFrameWidth, kFrameHeight, bitsPerPixel));
    state_.fileOpen = 1;
  }

  QImage Grab() { return view_.grab().toImage().convertToFormat(QImage::Format_RGB32); }

  ViewerState state_;
  display_fakes::MessageRecorder ui_;
  QWidget frame_;
  CNOXView view_{state_, &frame_};
};

int CountColour(const QImage& image, QRect area, QRgb colour) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) count += image.pixel(x, y) == colour;
  }
  return count;
}

TEST_P(ViewPainting, FrameIsShownOneHalfLargerOverBlackWithTheColoursOfItsBytes) {
  const std::uint32_t bitsPerPixel = GetParam();
  ShowFrame(bitsPerPixel);
  const QImage shown = Grab();

  int wrong = 0;
  for (int y = kFirstClearRow; y < kShownHeight; ++y) {
    for (int x = 0; x < kShownWidth; ++x) {
      if (!IsNearestSample(shown.pixel(x, y), bitsPerPixel, x, y) && wrong++ < 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << ": have " << std::hex << shown.pixel(x, y)
                      << ", not the colour of the nearest source pixel";
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  const QRgb black = qRgb(0, 0, 0);
  EXPECT_EQ(shown.pixel(kShownWidth, kFirstClearRow), black);
  EXPECT_EQ(shown.pixel(0, kShownHeight), black);
  EXPECT_EQ(shown.pixel(399, 299), black);
}

INSTANTIATE_TEST_SUITE_P(Depths, ViewPainting, ::testing::Values(16u, 24u, 32u),
                         [](const auto& info) { return std::to_string(info.param) + "Bits"; });

class ViewPaintingAtScreenDepth : public ViewPainting {};

// A window with an alpha channel (as every window on Wayland): the frame's
// fourth bytes are 0, and none of it may show through.
TEST_F(ViewPaintingAtScreenDepth, FrameIsOpaqueOnAWindowWithAnAlphaChannel) {
  ShowFrame(32);
  QImage window(view_.size(), QImage::Format_ARGB32_Premultiplied);
  window.fill(Qt::transparent);
  view_.render(&window);
  int seeThrough = 0, wrong = 0;
  for (int y = kFirstClearRow; y < kShownHeight; ++y) {
    for (int x = 0; x < kShownWidth; ++x) {
      const QRgb pixel = window.pixel(x, y);
      seeThrough += qAlpha(pixel) != 255;
      wrong += !IsNearestSample(qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)), 32, x, y);
    }
  }
  EXPECT_EQ(seeThrough, 0);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(window.pixel(399, 299), qRgb(0, 0, 0));
}

// Painted at a device pixel ratio of 1.5 (a scaled screen), each frame pixel
// is 2 x 2 device pixels (1.5 x 1.5 rounded half up) from the view's corner,
// its colour exact and opaque on an image with an alpha channel.
TEST_F(ViewPaintingAtScreenDepth, ScaledDeviceShowsWholeDevicePixelsAFramePixel) {
  ShowFrame(32);
  QImage device(view_.size() * 3 / 2, QImage::Format_ARGB32_Premultiplied);
  device.setDevicePixelRatio(1.5);
  device.fill(Qt::transparent);
  view_.render(&device);
  int seeThrough = 0, wrong = 0;
  for (int y = 2 * kFirstClearRow; y < 2 * kFrameHeight; ++y) {
    for (int x = 0; x < 2 * kFrameWidth; ++x) {
      const QRgb pixel = device.pixel(x, y);
      seeThrough += qAlpha(pixel) != 255;
      wrong += qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)) != ShownColour(32, SourceColour(x / 2, y / 2));
    }
  }
  EXPECT_EQ(seeThrough, 0);
  EXPECT_EQ(wrong, 0);
  // The backdrop begins right after the frame's last device pixel.
  EXPECT_EQ(device.pixel(2 * kFrameWidth, 2 * kFrameHeight - 1), qRgb(0, 0, 0));
  EXPECT_EQ(device.pixel(2 * kFrameWidth - 1, 2 * kFrameHeight), qRgb(0, 0, 0));
}

TEST_F(ViewPaintingAtScreenDepth, SetUpReadsTheScreen) {
  // The offscreen platform's screen: 32 bits deep.
  EXPECT_EQ(state_.bitsPerPixel, 32u);
  EXPECT_GT(state_.screenWidth, 0);
  EXPECT_NE(state_.ddrawInfoText.find("\nR:ff0000 G:ff00 B:ff A:0\nBitperpix:32"), std::string::npos);
  EXPECT_EQ(state_.fileInfoText, "No opend files!");
  EXPECT_TRUE(ui_.messages.empty());
}

// The box around the pixels of the text band that pass `test`.
QRect BoundsOf(const QImage& image, QRect band, bool (*test)(QRgb)) {
  QRect bounds;
  for (int y = band.top(); y <= band.bottom(); ++y) {
    for (int x = band.left(); x <= band.right(); ++x) {
      if (test(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

TEST_F(ViewPaintingAtScreenDepth, StatusLineIsGreenOverTheFrameWithItsShadowBelowRight) {
  ShowFrame(32, [](int, int) { return qRgb(0, 0, 255); });
  const QImage shown = Grab();
  const QRect textBand(0, 0, 200, 24);
  // Letters may be smoothed at their edges; their cores are in the pure colours.
  const QRect bright = BoundsOf(shown, textBand, [](QRgb c) { return qGreen(c) > 200 && qBlue(c) < 100; });
  const QRect dark = BoundsOf(
      shown, textBand, [](QRgb c) { return qGreen(c) >= 100 && qGreen(c) <= 160 && qBlue(c) < 100 && qRed(c) < 60; });
  ASSERT_FALSE(bright.isEmpty());
  ASSERT_FALSE(dark.isEmpty());
  // The text's top-left corner is at (0, 0): its first letter starts there,
  // not above the view.
  EXPECT_LE(bright.top(), 4);
  EXPECT_LE(bright.left(), 2);
  EXPECT_GE(bright.height(), 6);
  // The dark copy sits one pixel right and two down (give or take the
  // smoothing of the letter edges).
  EXPECT_GT(dark.top(), bright.top());
  EXPECT_LE(dark.top(), bright.top() + 3);
  EXPECT_GT(dark.left(), bright.left());
  EXPECT_LE(dark.left(), bright.left() + 2);
  // The frame shows between the letters: the background is transparent.
  EXPECT_GT(CountColour(shown, QRect(0, 0, 100, bright.bottom()), qRgb(0, 0, 255)), 0);
}

TEST_F(ViewPaintingAtScreenDepth, NothingIsBlittedWhileNoFileIsOpen) {
  ShowFrame(32);
  state_.fileOpen = 0;
  const QImage shown = Grab();
  const QRgb window = view_.palette().color(QPalette::Base).rgb();
  EXPECT_EQ(shown.pixel(75, 60), window);
  EXPECT_EQ(shown.pixel(399, 299), window);
  EXPECT_EQ(CountColour(shown, QRect(0, kFirstClearRow, 400, 300 - kFirstClearRow), qRgb(0, 0, 0)), 0);
  EXPECT_GT(CountColour(shown, QRect(0, 0, 200, 24), window), 0);
  EXPECT_LT(CountColour(shown, QRect(0, 0, 200, 24), window), 200 * 24);
}

// The backdrop takes the size of the screen the view is on now, not the one
// the display was set up on (a window moved to a larger monitor): the view
// is black behind the frame to its edges. Past that screen, where no
// backdrop goes, the view shows its own background.
TEST_F(ViewPaintingAtScreenDepth, TheBackdropCoversTheScreenTheViewIsOnAndNoFurther) {
  ShowFrame(32);
  state_.screenWidth = 300;  // set up on a smaller monitor
  state_.screenHeight = 250;
  const QRgb window = view_.palette().color(QPalette::Base).rgb(), black = qRgb(0, 0, 0);
  QImage shown = Grab();
  EXPECT_EQ(CountColour(shown, QRect(300, 0, 100, 300), black), 100 * 300);
  EXPECT_EQ(CountColour(shown, QRect(0, 250, 300, 50), black), 300 * 50);

  const QSize screen = view_.screen()->size();
  frame_.resize(screen + QSize(100, 100));
  view_.setGeometry(0, 0, screen.width() + 40, screen.height() + 30);
  shown = Grab();
  EXPECT_EQ(shown.pixel(screen.width() - 1, screen.height() - 1), black);
  EXPECT_EQ(CountColour(shown, QRect(screen.width(), 0, 40, screen.height()), window), 40 * screen.height());
  EXPECT_EQ(CountColour(shown, QRect(0, screen.height(), screen.width(), 30), window), 30 * screen.width());
}

// A frame that cannot be drawn leaves the black background whole, and the
// status line is still drawn over it.
TEST_F(ViewPaintingAtScreenDepth, AFrameThatCannotBeDrawnLeavesBlackUnderTheStatusLine) {
  ShowFrame(32, [](int, int) { return qRgb(0, 0, 255); });
  static_cast<MemorySurface&>(*state_.imageSurface).FailLocks(true);
  const QImage shown = Grab();
  EXPECT_EQ(CountColour(shown, QRect(0, kFirstClearRow, 400, 300 - kFirstClearRow), qRgb(0, 0, 0)),
            400 * (300 - kFirstClearRow));
  EXPECT_FALSE(
      BoundsOf(shown, QRect(0, 0, 200, 24), [](QRgb c) { return qGreen(c) > 200 && qBlue(c) < 100; }).isEmpty());
}

TEST_F(ViewPaintingAtScreenDepth, SavingNoticeIsCyanBelowTheStatusLine) {
  ShowFrame(32, [](int, int) { return qRgb(0, 0, 255); });
  state_.savingFlag = 1;
  state_.savingText = "Saving files! Wait a little ...";
  const QImage shown = Grab();
  const auto cyan = [](QRgb c) { return qGreen(c) > 200 && qBlue(c) > 200 && qRed(c) < 100; };
  const auto darkCyan = [](QRgb c) {
    return qGreen(c) >= 100 && qGreen(c) <= 160 && qBlue(c) >= 100 && qBlue(c) <= 160 && qRed(c) < 60;
  };
  // Below the status line, whose smoothed edges over blue can look cyan.
  const QRect noticeBand(0, 19, 400, 40);
  const QRect bright = BoundsOf(shown, noticeBand, cyan);
  const QRect dark = BoundsOf(shown, noticeBand, darkCyan);
  ASSERT_FALSE(bright.isEmpty());
  ASSERT_FALSE(dark.isEmpty());
  EXPECT_LE(bright.top(), 24);
  EXPECT_GE(bright.left(), 20);
  EXPECT_LE(bright.left(), 22);
  EXPECT_GT(dark.top(), bright.top());
  EXPECT_LE(dark.top(), bright.top() + 3);
  EXPECT_GT(dark.left(), bright.left());
  EXPECT_LE(dark.left(), bright.left() + 2);
}

TEST_F(ViewPaintingAtScreenDepth, BlitOutsideAPaintDrawsNothing) {
  ShowFrame(32);
  EXPECT_FALSE(state_.primarySurface->Blit({0, 0, 10, 10}, *state_.imageSurface, {0, 0, 10, 10}));
}

// The frame size limit holds for the screen's surfaces too: 2^27 pixels are
// made, a column more is refused.
TEST_F(ViewPaintingAtScreenDepth, ScreenDriverRefusesSurfacesPastTheFrameLimit) {
  QtDisplayDriver driver(view_);
  EXPECT_EQ(driver.CreateSurface(-1, 5), nullptr);
  EXPECT_EQ(driver.CreateSurface(5, -1), nullptr);
  EXPECT_EQ(driver.CreateSurface(100000, 100000), nullptr);
  EXPECT_EQ(driver.CreateSurface(16385, 8192), nullptr);
  EXPECT_NE(driver.CreateSurface(16384, 8192), nullptr);
  auto surface = driver.CreateSurface(101, 7);
  auto* memory = dynamic_cast<MemorySurface*>(surface.get());
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(memory->BytesPerPixel(), 4);
  EXPECT_EQ(memory->Width(), 101);
  EXPECT_EQ(memory->Pitch(), 448);
}

}  // namespace
}  // namespace noxa
