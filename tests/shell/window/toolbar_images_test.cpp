// The toolbar's pictures against the toolbar's own colours: unchanged on a
// light palette, and every edge pixel at least 3:1 on a dark Fusion palette.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "app/window/toolbar_images.h"

namespace {

using noxa::shell::kToolbarImageCount;
using noxa::shell::ToolbarImage;

// Independent of the program's formula: WCAG's, from sRGB bytes.
double Luminance(QRgb colour) {
  const auto channel = [](int byte) {
    const double value = byte / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette FusionPalette() {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  return fusion->standardPalette();
}

// A dark Fusion palette as themes set it up.
QPalette DarkPalette() {
  QPalette dark = FusionPalette();
  dark.setColor(QPalette::Window, QColor(53, 53, 53));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  dark.setColor(QPalette::Button, QColor(53, 53, 53));
  dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  dark.setColor(QPalette::Base, QColor(35, 35, 35));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  return dark;
}

// The lowest contrast of the picture's edge pixels (opaque, beside a clear
// pixel or the border) against `background`: what shows the shape.
double LowestEdgeContrast(const QImage& image, QRgb background) {
  double lowest = 21;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) == 0) continue;
      bool edge = false;
      for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        const QPoint next = QPoint(x, y) + step;
        edge = edge || !image.rect().contains(next) || qAlpha(image.pixel(next)) == 0;
      }
      if (edge) lowest = std::min(lowest, Contrast(image.pixel(x, y), background));
    }
  }
  return lowest;
}

TEST(ToolbarImages, EdgesStandOutOnADarkFusionPalette) {
  const QPalette dark = DarkPalette();
  const QRgb window = dark.color(QPalette::Window).rgb();
  // Without the palette's colours the arrows are navy on dark grey.
  EXPECT_LT(LowestEdgeContrast(ToolbarImage(4), window), 1.5);
  for (int slot = 1; slot <= 10; ++slot) {
    const QImage image = ToolbarImage(slot, dark);
    EXPECT_EQ(image.size(), QSize(16, 15)) << slot;
    EXPECT_GE(LowestEdgeContrast(image, window), 3.0) << "picture " << slot;
    // The shape is the same: the same pixels are drawn.
    const QImage plain = ToolbarImage(slot);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        ASSERT_EQ(qAlpha(image.pixel(x, y)), qAlpha(plain.pixel(x, y))) << slot << " at " << x << "," << y;
      }
    }
  }
}

TEST(ToolbarImages, LightPalettesShowThePicturesAsTheyAre) {
  const QPalette palettes[] = {QApplication::palette(), FusionPalette()};
  for (const QPalette& palette : palettes) {
    for (int slot = 1; slot <= kToolbarImageCount; ++slot) {
      EXPECT_EQ(ToolbarImage(slot, palette), ToolbarImage(slot)) << slot;
    }
  }
}

}  // namespace
