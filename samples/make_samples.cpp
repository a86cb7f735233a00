// Draws the sample pictures as TGA files, one folder of numbered frames per
// sample, for `noxatool pack` to make the sample files from (see
// scripts/make-samples.sh): a picture to open by hand, frames to step
// through, raw and coded streams, small (enlarged) and large frames, and a
// paletted set.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "format/containers/frame_table.h"
#include "format/pixels/pixel_format.h"
#include "format/tga/tga_header.h"
#include "system_files/file_writer.h"

namespace {

namespace fs = std::filesystem;
using noxa::Bgr;

Bgr Rgb(int red, int green, int blue) {
  return {std::uint8_t(std::clamp(blue, 0, 255)), std::uint8_t(std::clamp(green, 0, 255)),
          std::uint8_t(std::clamp(red, 0, 255))};
}

// Calls `colour(x, y)` for every pixel and writes frame `index` of `folder`.
bool Draw(const fs::path& folder, int index, int width, int height, const std::function<Bgr(int, int)>& colour) {
  std::vector<std::uint8_t> bgr;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Bgr c = colour(x, y);
      bgr.insert(bgr.end(), {c.blue, c.green, c.red});
    }
  }
  fs::create_directories(folder);
  const noxa::TgaHeader header = noxa::MakeTgaHeader(width, height);
  return noxa::WriteWhole((folder / ("0" + std::to_string(index) + ".tga")).string(), {header, bgr}).Written();
}

// A sunset: sky bands, a sun, a dark hill. Small enough to be enlarged.
bool Sunset(const fs::path& folder) {
  return Draw(folder, 0, 120, 90, [](int x, int y) {
    if (y > 62 + 6 * std::sin(x / 11.0)) return Rgb(20, 60 + y / 3, 30);
    if (std::hypot(x - 60, y - 50) < 16) return Rgb(255, 220, 40);
    return Rgb(250 - (y / 6) * 8, 110 + (y / 6) * 6, 120 + (y / 6) * 8);
  });
}

// A ball bouncing over a checkered floor: 8 frames of 64 x 64. Frame 3 is
// static on the screen, which no run shortens, so it is stored raw.
bool BouncingBall(const fs::path& folder) {
  bool ok = true;
  for (int f = 0; f < 8; ++f) {
    const double cx = 8 + f * 6.5, cy = 14 + 30 * std::fabs(std::sin(f * 3.14159 / 4));
    unsigned noise = 12345;
    ok = ok && Draw(folder, f, 64, 64, [&](int x, int y) {
           if (f == 3) {
             noise = noise * 1103515245 + 12345;
             const int grey = int(noise >> 24);
             return Rgb(grey, grey, grey);
           }
           if (std::hypot(x - cx, y - cy) < 8) return Rgb(230, 40 + f * 20, 40);
           if (y >= 52) return ((x / 8 + y / 4) % 2) ? Rgb(90, 90, 90) : Rgb(200, 200, 200);
           return Rgb(30, 40, 90);
         });
  }
  return ok;
}

// Flames over a dark ground: 6 frames of 200 x 160 (too large to be enlarged).
bool Flames(const fs::path& folder) {
  bool ok = true;
  for (int f = 0; f < 6; ++f) {
    ok = ok && Draw(folder, f, 200, 160, [&](int x, int y) {
           const double top = 50 + 18 * std::sin(x / 9.0 + f * 1.1) + 10 * std::sin(x / 4.0 - f);
           if (y < top) return Rgb(10, 10, 20);
           const int heat = std::min(255, int((y - top) * 2.2));
           return y > 140 ? Rgb(40, 25, 10) : Rgb(255, heat, heat / 4);
         });
  }
  return ok;
}

// A turning gem in 16 shades of four hues: 5 frames of 96 x 96 in 65
// colours, each a 6-bit palette entry widened as the viewer widens it.
bool Gem(const fs::path& folder) {
  noxa::Palette palette{};
  for (int hue = 0; hue < 4; ++hue) {
    for (int shade = 0; shade < 16; ++shade) {
      const int i = 1 + hue * 16 + shade, v = 15 + shade * 3;
      const int rgb[4][3] = {{v, v / 4, v / 4}, {v / 4, v, v / 3}, {v / 4, v / 3, v}, {v, v, v / 5}};
      for (int c = 0; c < 3; ++c) palette[std::size_t(i * 3 + c)] = std::uint8_t(rgb[hue][c]);
    }
  }
  bool ok = true;
  for (int f = 0; f < 5; ++f) {
    ok = ok && Draw(folder, f, 96, 96, [&](int x, int y) {
           const double dx = x - 48, dy = y - 48, angle = std::atan2(dy, dx) + f * 0.4;
           const double r = std::fabs(dx) + std::fabs(dy);
           const int facet = int((angle + 3.2) / 1.6) % 4;
           const int index = r > 40 ? 0 : 1 + facet * 16 + std::min(15, int(r / 2.7));
           return noxa::PaletteEntryToBgr(palette, std::uint8_t(index));
         });
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const bool ok =
      Sunset(folder / "sunset") && BouncingBall(folder / "ball") && Flames(folder / "flames") && Gem(folder / "gem");
  return ok ? 0 : 1;
}
