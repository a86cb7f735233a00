// The writes of a large batch: noxatool export and sheet of one set of
// 32,767 frames of 32 x 32, each file written whole, synced and renamed into
// place, beside plain buffered writes of as many files of the same size.

#include <benchmark/benchmark.h>

#include <cstdio>

#include <QStringList>

#include "support/fixtures.h"
#include "tool/command_line.h"
#include "tool/container_export.h"
#include "tool/subcommand_table.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 32767;
constexpr int kSide = 32;

struct BigSet {
  noxa::test::TempFolder folder;
  fs::path file;
  BigSet() {
    std::vector<noxa::test::FrameRecipe> frames;
    frames.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) frames.push_back(noxa::test::RawFrame(kSide, kSide, i * 31));
    file = folder.Write("big.tgp", noxa::test::MakeTgp(frames));
  }
};

BigSet& TheSet() {
  static BigSet set;
  return set;
}

void BM_ToolExport_32767frames(benchmark::State& state) {
  BigSet& set = TheSet();
  noxa::tool::ExportOptions options;
  options.outputFolder = set.folder.Path() / "export";
  options.overwrite = true;
  for (auto _ : state) {
    noxa::tool::ExportProgress progress;
    const auto results = noxa::tool::ExportContainers({{set.file, {}}}, options, 1, progress);
    benchmark::DoNotOptimize(results.data());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

// Sheets of 1024 x 1024 (1,024 frames each): 32 sheets and their maps.
void BM_ToolSheet_32767frames(benchmark::State& state) {
  BigSet& set = TheSet();
  const noxa::tool::Subcommand* sheet = noxa::tool::FindSubcommand("sheet");
  const QStringList arguments = {QString::fromStdString(set.file.string()),
                                 "-o",
                                 QString::fromStdString((set.folder.Path() / "sheet" / "big.png").string()),
                                 "--max-size",
                                 "1024",
                                 "--overwrite"};
  for (auto _ : state) benchmark::DoNotOptimize(noxa::tool::RunSubcommand(*sheet, arguments));
  state.SetItemsProcessed(state.iterations() * kFrames);
}

// As many files of a 32 x 32 TGA's size, written with plain buffered writes.
void BM_PlainWrites_32767files_of_32x32tga(benchmark::State& state) {
  BigSet& set = TheSet();
  const std::vector<std::uint8_t> frame(18 + kSide * kSide * 3, 0x5A);
  const fs::path folder = set.folder.Path() / "plain";
  fs::create_directories(folder);
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      std::FILE* out = std::fopen((folder / (std::to_string(f) + ".tga")).c_str(), "wb");
      std::fwrite(frame.data(), 1, frame.size(), out);
      std::fclose(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

}  // namespace

BENCHMARK(BM_PlainWrites_32767files_of_32x32tga)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ToolExport_32767frames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ToolSheet_32767frames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
