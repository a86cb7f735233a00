// Draws the sample pictures and writes them as TBF, TGP and TAF files into
// the folder given on the command line: a picture to open by hand, frames to
// step through, raw and coded streams, small (enlarged) and large frames.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "export/container_writer.h"
#include "export/run_length_encoder.h"

namespace {

using noxa::EncodedFrame;

std::uint16_t Rgb565(int red, int green, int blue) {
  return std::uint16_t(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | (blue >> 3));
}

// Calls `colour(x, y)` for every pixel and codes the result.
EncodedFrame Draw16(int width, int height, bool coded, const std::function<std::uint16_t(int, int)>& colour) {
  std::vector<std::uint16_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(colour(x, y));
  }
  return {std::int16_t(coded), std::int16_t(width), std::int16_t(height),
          coded ? noxa::EncodeRunLength16(pixels) : noxa::EncodeRaw16(pixels)};
}

bool Save(const std::string& path, const std::optional<std::vector<std::uint8_t>>& bytes) {
  if (!bytes) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
  std::printf("%s: %zu bytes\n", path.c_str(), bytes->size());
  return bool(out);
}

// A sunset: sky bands, a sun, a dark hill. Small enough to be enlarged.
EncodedFrame Sunset() {
  return Draw16(120, 90, true, [](int x, int y) {
    const double sun = std::hypot(x - 60, y - 50);
    if (y > 62 + 6 * std::sin(x / 11.0)) return Rgb565(20, 60 + y / 3, 30);
    if (sun < 16) return Rgb565(255, 220, 40);
    return Rgb565(250 - (y / 6) * 8, 110 + (y / 6) * 6, 120 + (y / 6) * 8);
  });
}

// A ball bouncing across a checkered floor: 8 frames of 64 x 64, odd ones raw.
std::vector<EncodedFrame> BouncingBall() {
  std::vector<EncodedFrame> frames;
  for (int f = 0; f < 8; ++f) {
    const double cx = 8 + f * 6.5, cy = 14 + 30 * std::fabs(std::sin(f * 3.14159 / 4));
    frames.push_back(Draw16(64, 64, f % 2 == 0, [&](int x, int y) {
      if (std::hypot(x - cx, y - cy) < 8) return Rgb565(230, 40 + f * 20, 40);
      if (y >= 52) return ((x / 8 + y / 4) % 2) ? Rgb565(90, 90, 90) : Rgb565(200, 200, 200);
      return Rgb565(30, 40, 90);
    }));
  }
  return frames;
}

// Flames over a dark ground: 6 frames of 200 x 160 (too large to be enlarged).
std::vector<EncodedFrame> Flames() {
  std::vector<EncodedFrame> frames;
  for (int f = 0; f < 6; ++f) {
    frames.push_back(Draw16(200, 160, true, [&](int x, int y) {
      const double flicker = 18 * std::sin(x / 9.0 + f * 1.1) + 10 * std::sin(x / 4.0 - f);
      const double top = 50 + flicker;
      if (y < top) return Rgb565(10, 10, 20);
      const int heat = std::min(255, int((y - top) * 2.2));
      return y > 140 ? Rgb565(40, 25, 10) : Rgb565(255, heat, heat / 4);
    }));
  }
  return frames;
}

// A turning gem in 16 shades of four hues: 5 frames of 96 x 96 palette indices.
std::vector<EncodedFrame> Gem(noxa::Palette& palette) {
  for (int hue = 0; hue < 4; ++hue) {
    for (int shade = 0; shade < 16; ++shade) {
      const int i = 1 + hue * 16 + shade, v = 15 + shade * 3;
      const int rgb[4][3] = {{v, v / 4, v / 4}, {v / 4, v, v / 3}, {v / 4, v / 3, v}, {v, v, v / 5}};
      for (int c = 0; c < 3; ++c) palette[std::size_t(i * 3 + c)] = std::uint8_t(rgb[hue][c]);
    }
  }
  std::vector<EncodedFrame> frames;
  for (int f = 0; f < 5; ++f) {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < 96; ++y) {
      for (int x = 0; x < 96; ++x) {
        const double dx = x - 48, dy = y - 48, angle = std::atan2(dy, dx) + f * 0.4;
        const double r = std::fabs(dx) + std::fabs(dy);
        if (r > 40) {
          indices.push_back(0);
        } else {
          const int facet = int((angle + 3.2) / 1.6) % 4;
          indices.push_back(std::uint8_t(1 + facet * 16 + std::min(15, int(r / 2.7))));
        }
      }
    }
    frames.push_back({std::int16_t(f % 2), 96, 96, noxa::EncodePairs8(indices)});
  }
  return frames;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  noxa::Palette palette{};
  const auto gem = Gem(palette);
  const bool ok = Save(folder + "/sunset.tbf", noxa::WriteTbf(Sunset())) &&
                  Save(folder + "/ball.tgp", noxa::WriteTgp(BouncingBall())) &&
                  Save(folder + "/flames.taf", noxa::WriteTaf(16, Flames(), noxa::Palette{})) &&
                  Save(folder + "/gem.taf", noxa::WriteTaf(19, gem, palette));
  return ok ? 0 : 1;
}
