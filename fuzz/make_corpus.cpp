// Writes the seed corpus of the containers fuzzer: one small valid file of
// each container and kind of frame. Run as: make_fuzz_corpus fuzz/corpus/containers_fuzzer

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/sprite_streams.h"

namespace {

using noxa::test::Bytes;
using noxa::test::FrameSpec;
using noxa::test::Words;

void Write(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  const FrameSpec raw = noxa::test::RawFrame(3, 2);
  const FrameSpec coded = {1, 4, 3, Words({5, 0x1234, 0xFFFB, 1, 2, 3, 4, 5, 0x8000, 0, 9, 2, 0xF800})};
  const FrameSpec sprite = {1, 12, 6, noxa::test::SpriteStream16(12 * 6, 3, {2, 9})};
  const FrameSpec pairs = {0, 5, 4, {7, 1, 1, 2, 0, 3, 12, 4}};
  const noxa::Palette palette = noxa::test::SpritePalette(5);
  Write(folder, "raw.tbf", noxa::test::MakeTbf(raw));
  Write(folder, "coded.tbf", noxa::test::MakeTbf(coded));
  Write(folder, "three.tgp", noxa::test::MakeTgp({raw, coded, sprite}));
  Write(folder, "empty.tgp", noxa::test::MakeTgp({}));
  Write(folder, "video16.taf", noxa::test::MakeTaf(16, {coded, raw}, nullptr, 3));
  Write(folder, "video19.taf", noxa::test::MakeTaf(19, {pairs, pairs}, &palette));
  return 0;
}
