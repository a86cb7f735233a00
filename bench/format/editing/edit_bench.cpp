// The editing model where size shows: saving a set of 32767 frames after one
// frame was replaced, against copying the file's bytes (the floor of any
// save); undo and redo of a 640 x 480 replacement; and what 100 such
// replacements keep for undo.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "format/editing/edited_frame_set.h"
#include "support/fixtures.h"

namespace noxa {
namespace {

std::shared_ptr<const test::Bytes> SetOf(int frames, int width, int height) {
  const std::vector<test::FrameRecipe> recipes(std::size_t(frames), test::RawFrame(width, height));
  return std::make_shared<const test::Bytes>(test::MakeTgp(recipes));
}

EditedFrameSet Open(std::shared_ptr<const test::Bytes> file) {
  std::string error;
  return std::move(*EditedFrameSet::Open(std::move(file), error));
}

PictureIn Picture(int width, int height, std::uint8_t seed) {
  PictureIn in;
  in.picture = {PixelFormat::Rgb24, width, height, {}};
  in.picture.bytes.resize(std::size_t(width) * std::size_t(height) * 3);
  for (std::size_t i = 0; i < in.picture.bytes.size(); ++i) in.picture.bytes[i] = std::uint8_t(seed + i / 7);
  return in;
}

// 32767 raw frames of 16 x 16: a file of about 17 MB.
void BM_EditSave_32767Frames_OneReplaced(benchmark::State& state) {
  auto file = SetOf(EditedFrameSet::kMaxFrames, 16, 16);
  EditedFrameSet set = Open(file);
  set.Replace(1000, Picture(16, 16, 3));
  std::string error;
  for (auto _ : state) {
    std::optional<std::vector<std::uint8_t>> saved = set.Save(error);
    benchmark::DoNotOptimize(saved->data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(file->size()));
}
BENCHMARK(BM_EditSave_32767Frames_OneReplaced)->Unit(benchmark::kMillisecond);

void BM_EditSave_32767Frames_CopyOfFile(benchmark::State& state) {
  auto file = SetOf(EditedFrameSet::kMaxFrames, 16, 16);
  for (auto _ : state) {
    std::vector<std::uint8_t> copy(file->size());
    std::memcpy(copy.data(), file->data(), file->size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(file->size()));
}
BENCHMARK(BM_EditSave_32767Frames_CopyOfFile)->Unit(benchmark::kMillisecond);

void BM_EditUndoRedo_640x480Replacement(benchmark::State& state) {
  EditedFrameSet set = Open(SetOf(10, 640, 480));
  set.Replace(4, Picture(640, 480, 9));
  for (auto _ : state) {
    set.Undo();
    set.Redo();
  }
}
BENCHMARK(BM_EditUndoRedo_640x480Replacement)->Unit(benchmark::kMicrosecond);

// The replacement itself (colours in and coding), for scale.
void BM_EditReplace_640x480(benchmark::State& state) {
  EditedFrameSet set = Open(SetOf(10, 640, 480));
  const PictureIn picture = Picture(640, 480, 9);
  for (auto _ : state) {
    set.Replace(4, picture);
    state.PauseTiming();
    set.Undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EditReplace_640x480)->Unit(benchmark::kMillisecond);

std::int64_t ResidentBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (statm) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return std::int64_t(resident) * 4096;
}

// After 100 replacements of 640 x 480 frames: what undo keeps, against the
// new frames' stored bytes (raw: 614400 each).
void BM_EditMemory_100Replacements_640x480(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    EditedFrameSet set = Open(SetOf(10, 640, 480));
    const std::int64_t before = ResidentBytes();
    state.ResumeTiming();
    for (int i = 0; i < 100; ++i) set.Replace(i % 10, Picture(640, 480, std::uint8_t(i)));
    state.PauseTiming();
    const double stored = 100.0 * 640 * 480 * 2;
    state.counters["kept_MB"] = double(set.KeptBytes()) / 1e6;
    state.counters["new_frames_MB"] = stored / 1e6;
    state.counters["kept_over_new"] = double(set.KeptBytes()) - stored;
    state.counters["resident_growth_MB"] = double(ResidentBytes() - before) / 1e6;
    state.counters["kept_over_new_per_change"] = (double(set.KeptBytes()) - stored) / 100;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EditMemory_100Replacements_640x480)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace noxa
