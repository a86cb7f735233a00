// Opening a frame set of 32767 frames through the Open command (the frame
// table built and frame 0 shown, on a fake display) against the floor it
// cannot beat: the same file read once from start to end in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/fakes.h"
#include "support/fixtures.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

constexpr int kFrames = 32767;  // the most a signed 16-bit count holds

enum class Container { Tgp, Taf };

// A file of kFrames raw frames of `side` x `side` on disk, and a viewer on a
// fake 32-bit display to open it in.
struct OpenCase {
  test::TempFolder folder;
  std::string path;
  std::int64_t bytes = 0;
  ViewerState state;
  test::FakeUserInterface ui;

  OpenCase(Container container, int side) {
    const std::vector<test::FrameRecipe> frames(kFrames, test::RawFrame(side, side));
    const test::Bytes file = container == Container::Tgp ? test::MakeTgp(frames) : test::MakeTaf(16, frames);
    path = folder.Write(container == Container::Tgp ? "set.tgp" : "set.taf", file);
    bytes = std::int64_t(file.size());
    test::SetUpFakeDisplay(state, 32);
  }

  void Open() {
    ui.Clear();
    ui.openAnswers.push_back(test::ChooseFile(path));
    OnFileOpen(state, ui);
  }

  // The file in 64 KiB reads, as the viewer's stream reads it.
  void ReadThrough() const {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::vector<char> buffer(64 * 1024);
    while (std::fread(buffer.data(), 1, buffer.size(), in) == buffer.size()) {
    }
    std::fclose(in);
  }
};

OpenCase& Case(Container container, int side) {
  static std::map<std::pair<Container, int>, std::unique_ptr<OpenCase>> cases;
  auto& slot = cases[{container, side}];
  if (!slot) slot = std::make_unique<OpenCase>(container, side);
  return *slot;
}

void BM_Open(benchmark::State& run) {
  OpenCase& c = Case(Container(run.range(0)), int(run.range(1)));
  for (auto _ : run) c.Open();
  const FrameSet& frames = c.state.frames;
  if (frames.numFrames != kFrames || frames.frameTable.size() != std::size_t(kFrames) || !c.ui.Messages().empty()) {
    run.SkipWithError("the file did not open as a frame set of 32767 frames");
  }
  run.SetBytesProcessed(run.iterations() * c.bytes);
}

void BM_ReadThrough(benchmark::State& run) {
  const OpenCase& c = Case(Container(run.range(0)), int(run.range(1)));
  for (auto _ : run) c.ReadThrough();
  run.SetBytesProcessed(run.iterations() * c.bytes);
}

void Register(const char* name, void (*bench)(benchmark::State&), Container container, int side) {
  benchmark::RegisterBenchmark(name, bench)->Args({int(container), side})->UseRealTime()->Unit(benchmark::kMillisecond);
}

const bool kRegistered = [] {
  Register("bench_open_tgp_32767_frames_8x8", BM_Open, Container::Tgp, 8);
  Register("bench_read_through_tgp_32767_frames_8x8", BM_ReadThrough, Container::Tgp, 8);
  Register("bench_open_taf_32767_frames_8x8", BM_Open, Container::Taf, 8);
  Register("bench_read_through_taf_32767_frames_8x8", BM_ReadThrough, Container::Taf, 8);
  return true;
}();

}  // namespace
}  // namespace noxa
