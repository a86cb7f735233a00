// noxatool diff of two sets of 32,767 frames of which one frame differs,
// beside reading both as noxatool info reads them: the comparing costs its
// stored bytes' checksums and the decoding of the frames that differ, so it
// stays within twice the reading.

#include <benchmark/benchmark.h>

#include "format/comparing/frame_set_difference.h"
#include "support/fixtures.h"

namespace {

using noxa::test::Bytes;

constexpr int kFrames = 32767;
constexpr int kSide = 16;

// A coded sprite-like frame: a few runs of colours that depend on `seed`.
noxa::test::FrameRecipe SpriteFrame(int seed) {
  noxa::test::FrameRecipe frame{1, kSide, kSide, {}};
  for (int done = 0; done < kSide * kSide;) {
    const int run = std::min(4 + (seed + done) % 13, kSide * kSide - done);
    noxa::test::PutLe16(frame.stream, run);
    noxa::test::PutLe16(frame.stream, (seed * 31 + done * 7) & 0xFFFF);
    done += run;
  }
  return frame;
}

struct Pair {
  noxa::test::TempFolder folder;
  std::string was, now;
  Pair() {
    std::vector<noxa::test::FrameRecipe> frames;
    for (int f = 0; f < kFrames; ++f) frames.push_back(SpriteFrame(f));
    was = folder.Write("was.tgp", noxa::test::MakeTgp(frames));
    frames[kFrames / 2] = SpriteFrame(-1);
    now = folder.Write("now.tgp", noxa::test::MakeTgp(frames));
  }
};

Pair& ThePair() {
  static Pair pair;
  return pair;
}

void BM_ReadBoth_32767Frames(benchmark::State& state) {
  Pair& pair = ThePair();
  for (auto _ : state) {
    noxa::ContainerInfo was = noxa::ReadContainerInfo(pair.was);
    noxa::ContainerInfo now = noxa::ReadContainerInfo(pair.now);
    benchmark::DoNotOptimize(was.frames.data());
    benchmark::DoNotOptimize(now.frames.data());
  }
}
BENCHMARK(BM_ReadBoth_32767Frames)->Unit(benchmark::kMillisecond);

void BM_DiffOneFrameChanged_32767Frames(benchmark::State& state) {
  Pair& pair = ThePair();
  for (auto _ : state) {
    noxa::ContainerInfo was = noxa::ReadContainerInfo(pair.was);
    noxa::ContainerInfo now = noxa::ReadContainerInfo(pair.now);
    const noxa::FrameSetDifference difference = noxa::CompareFrameSets(was, now);
    if (difference.frames.size() != 1) state.SkipWithError("not the one frame changed");
    benchmark::DoNotOptimize(difference.frames.data());
  }
}
BENCHMARK(BM_DiffOneFrameChanged_32767Frames)->Unit(benchmark::kMillisecond);

}  // namespace
