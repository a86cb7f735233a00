// The frame overview on the real window (offscreen platform): the first
// screen of pictures after Open with the overview shown; Open of a set of
// 32,767 frames with the overview hidden (what the window cost before it)
// and shown; a page of scrolling in the overview of 32,767 frames, the
// window's own work alone and until the page's pictures are there.

#include <benchmark/benchmark.h>

#include <algorithm>

#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>

#include "app/docks/frame_overview.h"
#include "app/docks/frame_overview_model.h"
#include "app/docks/overview_list_view.h"
#include "app/window/command_table.h"
#include "bench/qt/shown_viewer.h"

namespace noxa::bench {
namespace {

constexpr int kMaxFrames = 32767;
constexpr qint64 kDeadlineMilliseconds = 20000;

shell::OverviewListView& List(ShownViewer& viewer) { return viewer.Frame().Overview()->List(); }

// The first row whose cell shows at the top of the overview.
int FirstRowInSight(shell::OverviewListView& list) {
  const QSize cell = list.gridSize();
  for (int y = 0; y < cell.height() * 2; y += 2) {
    for (int x = 0; x < cell.width(); x += 2) {
      const QModelIndex index = list.indexAt(QPoint(x, y));
      if (index.isValid()) return index.row();
    }
  }
  return 0;
}

// True once every row in sight has its picture. Looks at the pictures
// without asking for them: only what the overview painted asked.
bool PicturesInSight(ShownViewer& viewer) {
  shell::OverviewListView& list = List(viewer);
  shell::FrameOverviewModel& model = viewer.Frame().Overview()->Model();
  const QRect sight = list.viewport()->rect();
  const int columns = std::max(1, sight.width() / list.gridSize().width());
  int seen = 0;
  for (int row = std::max(0, FirstRowInSight(list) - 2 * columns); row < model.rowCount(); ++row) {
    const QRect cell = list.visualRect(model.index(row));
    if (cell.top() > sight.bottom()) break;
    if (!cell.intersects(sight)) continue;
    ++seen;
    if (!model.Thumbnails().IsDecoded(row)) return false;
  }
  return seen > 0;
}

bool WaitForPicturesInSight(ShownViewer& viewer) {
  QElapsedTimer waited;
  waited.start();
  while (!PicturesInSight(viewer)) {
    if (waited.elapsed() > kDeadlineMilliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// A window showing a set of `count` frames of `width` x `height`, with the
// overview shown or not. Made once for each kind and kept.
ShownViewer* Viewer(int count, int width, int height, bool overviewShown) {
  auto* shown = new ShownViewer;
  shown->WriteFrameSet(count, width, height);
  if (!shown->Show()) return nullptr;
  if (overviewShown) shown->Frame().CommandAction(shell::kIdViewFrameOverview)->trigger();
  return shown->OpenFrameSet() ? shown : nullptr;
}

// 120 frames of 96 x 64: a walk cycle's worth of a few characters.
void BM_FirstScreenAfterOpen(benchmark::State& run) {
  static ShownViewer* const viewer = Viewer(120, 96, 64, true);
  if (!viewer) return run.SkipWithError("the frame set did not open");
  for (auto _ : run) {
    if (!viewer->OpenFrameSet() || !WaitForPicturesInSight(*viewer)) return run.SkipWithError("no pictures");
  }
}

void OpenLargeSet(benchmark::State& run, bool overviewShown) {
  static ShownViewer* const hidden = Viewer(kMaxFrames, 16, 16, false);
  static ShownViewer* const shown = Viewer(kMaxFrames, 16, 16, true);
  ShownViewer* viewer = overviewShown ? shown : hidden;
  if (!viewer) return run.SkipWithError("the frame set did not open");
  for (auto _ : run) {
    if (!viewer->OpenFrameSet()) return run.SkipWithError("the frame set did not open");
  }
}

void BM_OpenLargeSetOverviewHidden(benchmark::State& run) { OpenLargeSet(run, false); }
void BM_OpenLargeSetOverviewShown(benchmark::State& run) { OpenLargeSet(run, true); }

ShownViewer* LargeSetInOverview() {
  static ShownViewer* const viewer = [] {
    ShownViewer* shown = Viewer(kMaxFrames, 16, 16, true);
    return shown && WaitForPicturesInSight(*shown) ? shown : nullptr;
  }();
  return viewer;
}

// One page down, and back to the top at the end; the repaint that shows it.
void ScrollOnePage(shell::OverviewListView& list) {
  QScrollBar& bar = *list.verticalScrollBar();
  bar.setValue(bar.value() >= bar.maximum() ? 0 : bar.value() + bar.pageStep());
  list.viewport()->repaint();
}

void BM_ScrollPage(benchmark::State& run) {
  ShownViewer* viewer = LargeSetInOverview();
  if (!viewer) return run.SkipWithError("the overview did not fill");
  for (auto _ : run) {
    ScrollOnePage(List(*viewer));
    QCoreApplication::processEvents();
  }
}

void BM_ScrollPageUntilPictures(benchmark::State& run) {
  ShownViewer* viewer = LargeSetInOverview();
  if (!viewer) return run.SkipWithError("the overview did not fill");
  for (auto _ : run) {
    ScrollOnePage(List(*viewer));
    if (!WaitForPicturesInSight(*viewer)) return run.SkipWithError("no pictures");
  }
}

BENCHMARK(BM_FirstScreenAfterOpen)
    ->Name("bench_overview_first_screen_120x96x64")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenLargeSetOverviewHidden)
    ->Name("bench_open_32767_overview_hidden")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenLargeSetOverviewShown)
    ->Name("bench_open_32767_overview_shown")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ScrollPage)->Name("bench_overview_scroll_page_32767")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ScrollPageUntilPictures)
    ->Name("bench_overview_scroll_page_pictures_32767")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace noxa::bench
