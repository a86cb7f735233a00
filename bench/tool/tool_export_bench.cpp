// noxatool export of a folder of 200 files, 20,000 frames of 32 x 32 in all:
// on one worker, on every core, as PNG on one worker, and beside plain
// buffered writes of the TGA bytes to the same number of files.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <thread>

#include "support/fixtures.h"
#include "tool/container_export.h"

namespace {

using noxa::test::Bytes;

constexpr int kFiles = 200;
// 200 files of 100 frames each make 20,000 frames.
constexpr int kFramesPerFile = 100;
constexpr int kSide = 32;

// A sprite-like frame: runs of a few colours and short literal stretches.
noxa::test::FrameRecipe SpriteFrame(int seed) {
  std::vector<int> words;
  for (int done = 0; done < kSide * kSide;) {
    // A run is 3 to 22 pixels, cut to what is left of the 1,024 pixels.
    const int run = std::min(3 + (seed + done) % 20, kSide * kSide - done);
    // Two of every three values of (seed + done) % 3 give a run: its length, then one colour.
    if ((seed + done) % 3) {
      words.insert(words.end(), {run, 0x1000 + (done % 7) * 0x0841});
    } else {
      // A literal stretch writes 0x10000 minus its length (a run of 5 gives 0xFFFB), then that
      // many words. The multiplication binds before & 0xFFFF.
      words.push_back(0x10000 - run);
      for (int k = 0; k < run; ++k) words.push_back((done + k) * 37 & 0xFFFF);
    }
    done += run;
  }
  noxa::test::FrameRecipe frame{1, kSide, kSide, {}};
  // Each int is written as a little-endian 16-bit word.
  for (int w : words) noxa::test::PutLe16(frame.stream, w);
  return frame;
}

struct Corpus {
  noxa::test::TempFolder folder;
  std::vector<noxa::tool::InputFile> inputs;
  Corpus() {
    std::vector<noxa::test::FrameRecipe> frames;
    for (int f = 0; f < kFramesPerFile; ++f) frames.push_back(SpriteFrame(f));
    // The file is built once and written 200 times under in/, so every input holds the same bytes.
    const Bytes file = noxa::test::MakeTgp(frames);
    std::filesystem::create_directories(folder.Path() / "in");
    for (int i = 0; i < kFiles; ++i) {
      inputs.push_back({folder.Write("in/f" + std::to_string(i) + ".tgp", file), {}});
    }
  }
};

Corpus& TheCorpus() {
  // The corpus is built on first use, outside any timing, and shared by all four benchmarks.
  static Corpus corpus;
  return corpus;
}

void RunExport(benchmark::State& state, unsigned workers, noxa::ImageKind kind = noxa::ImageKind::Tga) {
  Corpus& corpus = TheCorpus();
  noxa::tool::ExportOptions options;
  // PNG output goes to its own folder, so the two kinds never land in the same tree; each
  // iteration writes into the same folder again.
  options.outputFolder = corpus.folder.Path() / (kind == noxa::ImageKind::Png ? "png" : "out");
  options.kind = kind;
  for (auto _ : state) {
    noxa::tool::ExportProgress progress;
    const auto results = noxa::tool::ExportContainers(corpus.inputs, options, workers, progress);
    benchmark::DoNotOptimize(results.data());
  }
  state.SetItemsProcessed(state.iterations() * kFiles * kFramesPerFile);
  if (kind == noxa::ImageKind::Tga) {
    // Each TGA frame is 18 + 32 * 32 * 3 = 3,090 bytes. PNG sizes depend on compression, so only
    // TGA reports bytes.
    state.SetBytesProcessed(state.iterations() * kFiles * kFramesPerFile * (18 + kSide * kSide * 3));
  }
}

void BM_ToolExport_200files_20000frames_1worker(benchmark::State& state) { RunExport(state, 1); }
void BM_ToolExport_200files_20000frames_allcores(benchmark::State& state) {
  // hardware_concurrency may return 0, so at least one worker is used.
  RunExport(state, std::max(1u, std::thread::hardware_concurrency()));
}
void BM_ToolExport_200files_20000frames_png_1worker(benchmark::State& state) {
  RunExport(state, 1, noxa::ImageKind::Png);
}

// The same files, already made, written with plain buffered writes.
void BM_PlainWrites_20000files_of_32x32tga(benchmark::State& state) {
  Corpus& corpus = TheCorpus();
  const std::vector<std::uint8_t> frame(18 + kSide * kSide * 3, 0x5A);
  // This gives one list file of 100 + 100 * 12 = 1,300 bytes per folder.
  const std::string list(100 + kFramesPerFile * 12, 'x');
  const auto root = corpus.folder.Path() / "plain";
  // The folders are made before the timed loop, so only opens, writes and closes are timed.
  for (int i = 0; i < kFiles; ++i) std::filesystem::create_directories(root / std::to_string(i));
  for (auto _ : state) {
    for (int i = 0; i < kFiles; ++i) {
      const auto folder = root / std::to_string(i);
      std::FILE* listFile = std::fopen((folder / "list.txt").c_str(), "wb");
      std::fwrite(list.data(), 1, list.size(), listFile);
      std::fclose(listFile);
      for (int f = 0; f < kFramesPerFile; ++f) {
        // The names are "0" followed by the frame number, such as 05.tga.
        std::FILE* out = std::fopen((folder / ("0" + std::to_string(f) + ".tga")).c_str(), "wb");
        std::fwrite(frame.data(), 1, frame.size(), out);
        std::fclose(out);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kFiles * kFramesPerFile);
  // Only frame bytes are counted, not the list files, which matches RunExport's figure.
  state.SetBytesProcessed(state.iterations() * kFiles * kFramesPerFile * std::int64_t(frame.size()));
}

}  // namespace

// A fixed two iterations on the wall clock: each iteration writes 20,000 files, and the time goes
// mostly to the kernel's file work.
BENCHMARK(BM_PlainWrites_20000files_of_32x32tga)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ToolExport_200files_20000frames_1worker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ToolExport_200files_20000frames_allcores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ToolExport_200files_20000frames_png_1worker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
