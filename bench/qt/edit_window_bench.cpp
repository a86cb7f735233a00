// Changing a frame set in the real window (offscreen platform), against one
// Next (bench_next_frame_640x480): undo and redo of a 640 x 480 frame pasted
// over another, each shown in the view; a delete in a set of 32,767 frames,
// shown, then undone.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "bench/qt/shown_viewer.h"

namespace noxa::bench {
namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kMaxFrames = 32767;

void Trigger(CMainFrame& frame, int id) { frame.CommandAction(id)->trigger(); }

void BM_UndoRedoReplacement(benchmark::State& run) {
  static ShownViewer* const viewer = [] {
    auto* shown = new ShownViewer;
    shown->WriteFrameSet(2, kWidth, kHeight);
    if (!shown->Show() || !shown->OpenFrameSet()) return static_cast<ShownViewer*>(nullptr);
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(qRgb(200, 100, 50));
    QGuiApplication::clipboard()->setImage(picture);
    Trigger(shown->Frame(), shell::kIdPasteFrame);
    return shown->Frame().Editing().Session().Unsaved() ? shown : nullptr;
  }();
  if (!viewer) return run.SkipWithError("the frame was not replaced");
  for (auto _ : run) {
    Trigger(viewer->Frame(), shell::kIdUndo);
    Trigger(viewer->Frame(), shell::kIdRedo);
  }
  // Each of undo and redo is one item, to set beside one Next.
  run.SetItemsProcessed(2 * run.iterations());
}

void BM_DeleteIn32767Frames(benchmark::State& run) {
  static ShownViewer* const viewer = [] {
    auto* shown = new ShownViewer;
    shown->WriteFrameSet(kMaxFrames, 16, 16);
    return shown->Show() && shown->OpenFrameSet() ? shown : nullptr;
  }();
  if (!viewer) return run.SkipWithError("the frame set did not open");
  for (auto _ : run) {
    Trigger(viewer->Frame(), shell::kIdDeleteFrames);
    if (viewer->State().frames.numFrames != kMaxFrames - 1) return run.SkipWithError("not deleted");
    run.PauseTiming();
    Trigger(viewer->Frame(), shell::kIdUndo);
    run.ResumeTiming();
  }
  run.SetItemsProcessed(run.iterations());
}

BENCHMARK(BM_UndoRedoReplacement)->Name("bench_window_undo_redo_640x480")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteIn32767Frames)->Name("bench_window_delete_in_32767")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace noxa::bench
