#include "app/docks/frame_overview.h"

#include <algorithm>
#include <memory>

#include <QItemSelection>
#include <QMainWindow>

#include "app/docks/frame_overview_model.h"
#include "app/docks/overview_list_view.h"
#include "viewer/viewer_state.h"

namespace noxa::shell {

FrameOverview* FrameOverview::Build(QMainWindow& window, const ViewerState& state) {
  auto* overview = new FrameOverview(state, &window);
  window.addDockWidget(Qt::RightDockWidgetArea, overview);
  overview->hide();
  return overview;
}

FrameOverview::FrameOverview(const ViewerState& state, QWidget* parent)
    : QDockWidget(QStringLiteral("Frame overview"), parent),
      state_(state),
      model_(new FrameOverviewModel(this)),
      list_(new OverviewListView(this)) {
  setObjectName(QStringLiteral("frameOverview"));
  list_->setModel(model_);
  setWidget(list_);
  connect(list_, &OverviewListView::frameChosen, this, [this](int frame) {
    choosing_ = true;
    emit frameChosen(frame);
    choosing_ = false;
  });
  connect(list_, &OverviewListView::framesDropped, this, [this](const QList<int>& frames, int before) {
    emit framesMoveRequested(std::vector<int>(frames.begin(), frames.end()), before);
  });
  connect(list_, &OverviewListView::filesDropped, this, &FrameOverview::filesDropped);
  connect(list_, &OverviewListView::rowsInSight, this,
          [this](int first, int last) { model_->Thumbnails().KeepOnly(first, last); });
  connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible) Follow();
  });
}

FrameOverview::ShownFile FrameOverview::ShownFileOf(const ViewerState& state) {
  return {state.file.get(), state.filePath, state.fileOpen, state.multiFrame, state.frames.numFrames};
}

void FrameOverview::Follow() {
  const ShownFile now = ShownFileOf(state_);
  if (now != shown_) {
    shown_ = now;
    loaded_ = false;
    // The previous file's pictures go at once while hidden; shown, the
    // overview lists the new file's frames now.
    if (isHidden() && (model_->rowCount() > 0 || source_)) {
      model_->ShowFrames(nullptr, 0);
      source_.reset();
    }
  }
  if (isHidden()) return;
  if (!loaded_) LoadFrames();
  MarkFrameOnShow();
}

// Only the frames the viewer can show are listed: after an Open that stopped
// part-way, the count may name rows that were never read.
void FrameOverview::LoadFrames() {
  loaded_ = true;
  const int count =
      state_.multiFrame != 1
          ? 0
          : int(std::clamp<std::int64_t>(state_.frames.numFrames, 0, std::int64_t(state_.frames.frameTable.size())));
  if (count == 0) {
    if (model_->rowCount() > 0 || source_) model_->ShowFrames(nullptr, 0);
    source_.reset();
    return;
  }
  std::shared_ptr<const OverviewSource> source = SourceOfShown(count);
  // A change to the set on show keeps the pictures of the frames it left
  // as they were: only those it made, and all of them after a new palette,
  // look or scale (a frame larger than all others came or went), are
  // decoded again.
  const bool keep = source_ && source->pictures && source_->path == source->path &&
                    source_->frames.video == source->frames.video &&
                    source_->frames.palette == source->frames.palette && source_->look == source->look &&
                    source_->longestSide == source->longestSide;
  model_->ShowFrames(source, count, keep);
  source_ = std::move(source);
}

std::shared_ptr<const OverviewSource> FrameOverview::SourceOfShown(int count) const {
  return std::make_shared<const OverviewSource>(OverviewSource{state_.filePath, state_.frames, state_.editedPieces,
                                                               state_.framePictures, look_,
                                                               LongestSideOf(state_.frames, count)});
}

// Only what the pictures show counts: the status line is not in them.
void FrameOverview::SetLook(const ViewLook& look) {
  ViewLook drawn = look;
  drawn.statusLine = look_.statusLine;
  if (drawn == look_) return;
  look_ = drawn;
  if (loaded_ && model_->rowCount() > 0) {
    source_ = SourceOfShown(model_->rowCount());
    model_->Redraw(source_);
  }
}

// Scrolled to only when the frame on show changes, so that the user may look
// around the overview while other commands run.
void FrameOverview::MarkFrameOnShow() {
  const int before = model_->OnShow();
  model_->MarkOnShow(state_.currentFrame);
  const int onShow = model_->OnShow();
  if (onShow < 0 || onShow == before) return;
  const QModelIndex index = model_->index(onShow);
  // A frame shown by a click keeps the selection the click made (Shift and
  // Ctrl clicks select several); any other frame shown becomes the one selected.
  if (choosing_) {
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  } else {
    list_->setCurrentIndex(index);
  }
  list_->scrollTo(index);
}

std::vector<int> FrameOverview::SelectedFrames() const {
  std::vector<int> frames;
  if (list_->selectionModel() == nullptr) return frames;
  for (const QModelIndex& index : list_->selectionModel()->selectedIndexes()) frames.push_back(index.row());
  std::sort(frames.begin(), frames.end());
  return frames;
}

// Runs of frames go in as one range each: a change to every frame of a
// large set selects one range, not thousands.
void FrameOverview::SelectFrames(const std::vector<int>& frames) {
  if (isHidden() || list_->selectionModel() == nullptr) return;
  std::vector<int> rows;
  for (int frame : frames) {
    if (frame >= 0 && frame < model_->rowCount()) rows.push_back(frame);
  }
  if (rows.empty()) return;
  std::sort(rows.begin(), rows.end());
  QItemSelection selection;
  for (std::size_t start = 0, end = 0; start < rows.size(); start = end) {
    for (end = start + 1; end < rows.size() && rows[end] <= rows[end - 1] + 1;) ++end;
    selection.select(model_->index(rows[start]), model_->index(rows[end - 1]));
  }
  const QModelIndex first = model_->index(rows.front());
  list_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  list_->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  list_->scrollTo(first);
}

}  // namespace noxa::shell
