// Save all against the floor it cannot beat: the same bytes written to the
// same number of files with plain buffered writes, in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "core/tga_saves/tga_export_test_state.h"
#include "format/lists/frame_list.h"
#include "tga_saves/tga_export.h"

namespace noxa {
namespace {

namespace fs = std::filesystem;

// A frame set of `count` raw frames of `width` x `height`, opened, and the
// files its Save all writes (list first), read back once to feed the baseline.
struct ExportCase {
  test::TempFolder folder;
  ViewerState state;
  std::string listPath;
  std::vector<std::pair<std::string, test::Bytes>> files;
  std::int64_t bytes = 0;

  ExportCase(int count, int width, int height) {
    std::vector<test::FrameRecipe> frames;
    for (int i = 0; i < count; ++i) frames.push_back(test::RawFrame(width, height, i * 31));
    test::OpenFixture(state, folder, "hero.tgp", test::MakeTgp(frames));
    fs::create_directory(folder.Path() / "export");
    listPath = (folder.Path() / "export" / "list.txt").string();
    SaveAll();
    files.emplace_back(listPath, test::ReadAll(listPath));
    for (int i = 0; i < count; ++i) {
      const fs::path frame = FramePath(FrameFolder(listPath, state.fileName), i);
      files.emplace_back(frame.string(), test::ReadAll(frame));
    }
    for (const auto& [path, content] : files) bytes += std::int64_t(content.size());
    fs::create_directory(folder.Path() / "plain");
  }

  void SaveAll() {
    test::FakeUserInterface ui;
    ui.saveAnswers.push_back(listPath);
    OnSaveAllTga(state, ui);
  }

  // The same files and bytes under plain/, header and pixels as two writes.
  void WritePlain() const {
    const fs::path plain = folder.Path() / "plain";
    for (const auto& [path, content] : files) {
      const fs::path target = plain / fs::path(path).filename();
      std::FILE* out = std::fopen(target.c_str(), "wb");
      const std::size_t head = std::min<std::size_t>(18, content.size());
      std::fwrite(content.data(), 1, head, out);
      std::fwrite(content.data() + head, 1, content.size() - head, out);
      std::fclose(out);
    }
  }
};

ExportCase& Case(int count, int width, int height) {
  static std::map<std::tuple<int, int, int>, std::unique_ptr<ExportCase>> cases;
  auto& slot = cases[{count, width, height}];
  if (!slot) slot = std::make_unique<ExportCase>(count, width, height);
  return *slot;
}

void Report(benchmark::State& run, const ExportCase& c) {
  run.SetBytesProcessed(run.iterations() * c.bytes);
  run.SetItemsProcessed(run.iterations() * std::int64_t(c.files.size()));
}

void BM_SaveAll(benchmark::State& run) {
  ExportCase& c = Case(int(run.range(0)), int(run.range(1)), int(run.range(2)));
  for (auto _ : run) c.SaveAll();
  Report(run, c);
}

void BM_PlainWrites(benchmark::State& run) {
  const ExportCase& c = Case(int(run.range(0)), int(run.range(1)), int(run.range(2)));
  for (auto _ : run) c.WritePlain();
  Report(run, c);
}

// Each case beside its baseline, timed by the wall clock: the work is mostly
// the kernel's, writing files.
void Register(const char* name, void (*bench)(benchmark::State&), int count, int width, int height) {
  benchmark::RegisterBenchmark(name, bench)->Args({count, width, height})->UseRealTime()->Unit(benchmark::kMillisecond);
}

const bool kRegistered = [] {
  Register("bench_save_all_2000_frames_64x64", BM_SaveAll, 2000, 64, 64);
  Register("bench_plain_writes_2000_files_64x64", BM_PlainWrites, 2000, 64, 64);
  Register("bench_save_all_50_frames_640x480", BM_SaveAll, 50, 640, 480);
  Register("bench_plain_writes_50_files_640x480", BM_PlainWrites, 50, 640, 480);
  // The most frames a set holds: the cost of syncing every file of a batch.
  Register("bench_save_all_32767_frames_32x32", BM_SaveAll, 32767, 32, 32);
  Register("bench_plain_writes_32767_files_32x32", BM_PlainWrites, 32767, 32, 32);
  return true;
}();

}  // namespace
}  // namespace noxa
