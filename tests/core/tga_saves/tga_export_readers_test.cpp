// Exported files read back by readers written elsewhere: ImageMagick and
// Python's Pillow. Skipped where either is not installed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/tga_saves/tga_export_test_state.h"
#include "tga_saves/tga_export.h"

namespace noxa {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
  }
};

// What a reader should see: width, height and the pixels from the top left.
struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
};

std::string RunCommand(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, got);
    pclose(pipe);
  }
  return out;
}

bool ReadersInstalled() {
  return fs::exists("/usr/bin/identify") && fs::exists("/usr/bin/convert") &&
         std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0;
}

// The exported pixels (blue, green, red after the 18-byte header) as colours.
Picture FromTga(const Bytes& tga) {
  Picture picture{tga[12] | (tga[13] << 8), tga[14] | (tga[15] << 8), {}};
  for (std::size_t i = 18; i + 2 < tga.size(); i += 3) picture.pixels.push_back({tga[i + 2], tga[i + 1], tga[i]});
  return picture;
}

Picture ReadWithImageMagick(const std::string& path) {
  Picture picture;
  std::istringstream size(RunCommand("/usr/bin/identify -format '%w %h' '" + path + "'"));
  size >> picture.width >> picture.height;
  // Without -auto-orient ImageMagick lists the rows in stored order whatever
  // origin the header declares.
  std::istringstream lines(RunCommand("/usr/bin/convert '" + path + "' -auto-orient -depth 8 txt:-"));
  std::string line;
  while (std::getline(lines, line)) {
    int x, y;
    Rgb c;
    if (std::sscanf(line.c_str(), "%d,%d: (%d,%d,%d)", &x, &y, &c.r, &c.g, &c.b) == 5) picture.pixels.push_back(c);
  }
  return picture;
}

Picture ReadWithPillow(const std::string& path) {
  const std::string script =
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
      "print(*im.size)\nfor p in im.getdata(): print(*p)\n";
  std::istringstream out(RunCommand("/usr/bin/python3 -c \"" + script + "\" '" + path + "'"));
  Picture picture;
  out >> picture.width >> picture.height;
  for (Rgb c; out >> c.r >> c.g >> c.b;) picture.pixels.push_back(c);
  return picture;
}

void ExpectSame(const Picture& have, const Picture& want, const char* reader) {
  EXPECT_EQ(have.width, want.width) << reader;
  EXPECT_EQ(have.height, want.height) << reader;
  EXPECT_EQ(have.pixels, want.pixels) << reader;
}

Palette RampPalette() {
  Palette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = std::uint8_t((i * 11 + 5) % 64);
  return palette;
}

class ExportedTgaReadBack : public ::testing::TestWithParam<int> {};

// A 5 x 3 picture, every pixel different, so a reader that flipped the rows
// or swapped red and blue would see other colours.
TEST_P(ExportedTgaReadBack, ReadersSeeTheSizeOriginAndColours) {
  if (!ReadersInstalled()) GTEST_SKIP() << "ImageMagick or Pillow is not installed";
  test::TempFolder folder;
  ViewerState state;
  test::FakeUserInterface ui;
  const Palette palette = RampPalette();
  Bytes pairs;
  for (int i = 0; i < 15; ++i) pairs.insert(pairs.end(), {1, std::uint8_t(i * 17)});
  if (GetParam() == 16) {
    test::OpenFixture(state, folder, "pic.tbf", test::MakeTbf(test::RawFrame(5, 3, 0x18C3)));
  } else {
    test::OpenFixture(state, folder, "pic.taf", test::MakeTaf(19, {{0, 5, 3, pairs}}, &palette));
  }
  const std::string path = (folder.Path() / "out.tga").string();
  ui.saveAnswers.push_back(path);
  OnSaveOneTga(state, ui);
  ASSERT_EQ(ui.Messages(), (std::vector<std::string>{"NOXA|File Saved!"}));

  const Picture want = FromTga(test::ReadAll(path));
  ASSERT_EQ(want.pixels.size(), 15u);
  EXPECT_EQ(RunCommand("/usr/bin/identify -format '%[orientation]' '" + path + "'"), "TopLeft");
  ExpectSame(ReadWithImageMagick(path), want, "ImageMagick");
  ExpectSame(ReadWithPillow(path), want, "Pillow");
}

INSTANTIATE_TEST_SUITE_P(Video, ExportedTgaReadBack, ::testing::Values(16, 19));

}  // namespace
}  // namespace noxa
