// Writes the seed corpora that are built from the tests' fixture builders,
// each into its target's folder below the one given. Run as:
//   make_fuzz_corpus fuzz/corpus

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "format/tga/tga_header.h"
#include "support/fixtures.h"
#include "support/sprite_streams.h"

namespace {

namespace fs = std::filesystem;
using noxa::test::Bytes;
using noxa::test::FrameRecipe;
using noxa::test::Words;

void Write(const fs::path& folder, const std::string& name, const Bytes& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// One small valid file of each container and kind of frame.
void WriteContainers(const fs::path& folder) {
  // The recipes' first field is 1 for the run-length coded frame and 0 for the raw and paletted
  // ones; each is small enough that a whole file stays a few dozen bytes.
  const FrameRecipe raw = noxa::test::RawFrame(3, 2);
  const FrameRecipe coded = {1, 4, 3, Words({5, 0x1234, 0xFFFB, 1, 2, 3, 4, 5, 0x8000, 0, 9, 2, 0xF800})};
  const FrameRecipe sprite = {1, 12, 6, noxa::test::SpriteStream16(12 * 6, 3, {2, 9})};
  const FrameRecipe pairs = {0, 5, 4, {7, 1, 1, 2, 0, 3, 12, 4}};
  const noxa::Palette palette = noxa::test::SpritePalette(5);
  Write(folder, "raw.tbf", noxa::test::MakeTbf(raw));
  Write(folder, "coded.tbf", noxa::test::MakeTbf(coded));
  Write(folder, "three.tgp", noxa::test::MakeTgp({raw, coded, sprite}));
  // A TGP of no frames, so that a frame count of zero is in the corpus.
  Write(folder, "empty.tgp", noxa::test::MakeTgp({}));
  Write(folder, "video16.taf", noxa::test::MakeTaf(16, {coded, raw}, nullptr, 3));
  // The VIDEO 19 file is the one given a palette, by pointer, for its paletted pairs.
  Write(folder, "video19.taf", noxa::test::MakeTaf(19, {pairs, pairs}, &palette));
}

// The containers, and frames long enough for the wide loops: a coded and a
// raw sprite at 16 bits, and paletted sprites, one nearly all single pixels.
void WriteFormat(const fs::path& folder) {
  // The format corpus starts from the same container files, then adds the long frames.
  WriteContainers(folder);
  // Each frame is 64 x 40 = 2560 pixels, so either two-frame file comes to 5120, under the format
  // fuzzer's budget of 8192, and every frame is decoded at the real formats.
  constexpr int kWidth = 64, kHeight = 40;
  const noxa::Palette palette = noxa::test::SpritePalette(7);
  const FrameRecipe coded = {1, kWidth, kHeight, noxa::test::SpriteStream16(kWidth * kHeight, 7)};
  const FrameRecipe raw = {0, kWidth, kHeight, noxa::test::SpriteRaw16(kWidth * kHeight, 8)};
  const FrameRecipe pairs = {0, kWidth, kHeight, noxa::test::SpriteStream8(kWidth * kHeight, 9)};
  const FrameRecipe singles = {0, kWidth, kHeight, noxa::test::SpriteStream8(kWidth * kHeight, 10, {1, 2})};
  Write(folder, "sprites16.tgp", noxa::test::MakeTgp({coded, raw}));
  Write(folder, "sprites19.taf", noxa::test::MakeTaf(19, {pairs, singles}, &palette));
}

// A TGA file: header fields as the reader takes them, then the pixels.
Bytes Tga(int idLength, int depth, int descriptor, int width, int height) {
  // Byte 2 is the TGA image type, 2 for uncompressed true colour; the nine zeros after it fill the
  // colour map fields and the origin, so the width lands at byte 12.
  Bytes out = {std::uint8_t(idLength), 0, 2};
  out.insert(out.end(), 9, 0);
  noxa::test::PutLe16(out, width);
  noxa::test::PutLe16(out, height);
  out.push_back(std::uint8_t(depth));
  out.push_back(std::uint8_t(descriptor));
  out.insert(out.end(), std::size_t(idLength), 'i');
  // Pixel bytes are width x height x depth / 8, e.g. 4 x 3 at 24 bits gives 36; i * 37 wraps
  // modulo 256, so neighbouring bytes differ.
  for (int i = 0; i < width * height * depth / 8; ++i) out.push_back(std::uint8_t(i * 37));
  return out;
}

// A run-length coded TGA (type 10, or 11 for grey): runs of 3 and raw
// packets of 2 in turn, so that packets cross rows.
Bytes RunLengthTga(int type, int depth, int descriptor, int width, int height) {
  Bytes out = {0, 0, std::uint8_t(type)};
  out.insert(out.end(), 9, 0);
  noxa::test::PutLe16(out, width);
  noxa::test::PutLe16(out, height);
  out.push_back(std::uint8_t(depth));
  out.push_back(std::uint8_t(descriptor));
  // Depth rounds up to whole bytes: 16 bits take 2, 8 take 1.
  const int bytes = (depth + 7) / 8;
  int value = 0;
  // run flips 1, 0, 1 each packet; for 4 x 4 = 16 pixels the packets cover 3, 2, 3, 2, 3, 2, and
  // the first raw packet spans pixels 3 and 4, across the end of row 0.
  for (int left = width * height, run = 1; left > 0; run = !run) {
    // The last packet is cut to the pixels left, so the counts always add up to width x height.
    const int pixels = std::min(left, run ? 3 : 2);
    // A run packet sets the high bit; both kinds keep the pixel count less one in the low bits.
    out.push_back(std::uint8_t(run ? 0x80 | (pixels - 1) : pixels - 1));
    // A run packet carries one pixel value to repeat, a raw packet one per pixel.
    for (int i = 0; i < (run ? 1 : pixels) * bytes; ++i) out.push_back(std::uint8_t(++value * 37));
    left -= pixels;
  }
  return out;
}

void WriteTga(const fs::path& folder) {
  const noxa::TgaHeader exported = noxa::MakeTgaHeader(3, 2);
  Bytes exportedFile(exported.begin(), exported.end());
  // Three bytes for each of the 3 x 2 pixels follow the exporter's own header, as an exported file
  // holds them.
  for (int i = 0; i < 3 * 2 * 3; ++i) exportedFile.push_back(std::uint8_t(i * 11));
  Write(folder, "exported.tga", exportedFile);
  Write(folder, "bottom_up24.tga", Tga(0, 24, 0x00, 4, 3));
  Write(folder, "alpha32_right_to_left.tga", Tga(5, 32, 0x38, 3, 3));
  Write(folder, "no_alpha32.tga", Tga(0, 32, 0x20, 2, 2));
  // A zero width with a nonzero height, so that a picture of no pixels is read.
  Write(folder, "empty.tga", Tga(0, 24, 0x20, 0, 7));
  Write(folder, "rle24_across_rows.tga", RunLengthTga(10, 24, 0x20, 5, 3));
  Write(folder, "rle16_alpha_bit_bottom_up.tga", RunLengthTga(10, 16, 0x01, 4, 4));
  Write(folder, "rle_grey.tga", RunLengthTga(11, 8, 0x20, 3, 3));
}

// The names, one per line, are the file's whole content.
void WriteNames(const fs::path& folder, const std::string& name, const std::string& names) {
  Write(folder, name, Bytes(names.begin(), names.end()));
}

void WritePictureNumbers(const fs::path& folder) {
  WriteNames(folder, "exported", "00.tga\n01.tga\n02.tga\n09.tga\n010.tga\nlist.txt");
  WriteNames(folder, "mixed", "frame2.PNG\nframe10.Tga\nframe1.png\nnotes.txt\n.png");
  WriteNames(folder, "same_number", "00.tga\n00.png\n01.png");
  WriteNames(folder, "no_number", "00.png\nnotes.png");
  WriteNames(folder, "long_numbers", "12345678901234.png\n12345678901299.tga");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  // Each folder is named after the target whose corpus it seeds.
  WriteContainers(root / "containers_fuzzer");
  WriteFormat(root / "format_fuzzer");
  WriteTga(root / "tga_reader_fuzzer");
  WritePictureNumbers(root / "picture_numbers_fuzzer");
  return 0;
}
