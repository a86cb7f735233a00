// Next on a frame set of 640 x 480 frames, on the real view and display
// (offscreen platform): the frame decoded, uploaded and painted, against one
// bare paint of the same view with the frame already on show.

#include <benchmark/benchmark.h>

#include "app/window/nox_view.h"
#include "bench/qt/shown_viewer.h"

namespace noxa::bench {
namespace {

constexpr int kWidth = 640, kHeight = 480;

// Two frames, so that every Next loads the other one. Null when they could
// not be shown. Made once and kept until the process ends.
ShownViewer* Viewer() {
  static ShownViewer* const viewer = [] {
    auto* shown = new ShownViewer;
    shown->WriteFrameSet(2, kWidth, kHeight);
    return shown->Show() && shown->OpenFrameSet() ? shown : nullptr;
  }();
  return viewer;
}

void BM_NextFrame(benchmark::State& run) {
  if (!Viewer()) return run.SkipWithError("the frame set did not open");
  for (auto _ : run) Viewer()->Next();
  run.SetItemsProcessed(run.iterations());
}

void BM_RepaintView(benchmark::State& run) {
  if (!Viewer()) return run.SkipWithError("the frame set did not open");
  CNOXView& view = *Viewer()->Frame().View();
  for (auto _ : run) view.repaint();
  run.SetItemsProcessed(run.iterations());
}

BENCHMARK(BM_NextFrame)->Name("bench_next_frame_640x480")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintView)->Name("bench_repaint_view_640x480")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace noxa::bench
