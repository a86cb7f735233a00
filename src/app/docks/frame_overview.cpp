#include "app/docks/frame_overview.h"

#include <algorithm>
#include <memory>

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
  connect(list_, &OverviewListView::frameChosen, this, &FrameOverview::frameChosen);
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
    // The previous file's pictures go at once, shown or not.
    shown_ = now;
    if (model_->rowCount() > 0) model_->ShowFrames(nullptr, 0);
    loaded_ = false;
  }
  if (isHidden()) return;
  if (!loaded_) LoadFrames();
  MarkFrameOnShow();
}

// Only the frames the viewer can show are listed: after an Open that stopped
// part-way, the count may name rows that were never read.
void FrameOverview::LoadFrames() {
  loaded_ = true;
  if (state_.multiFrame != 1) return;
  const int count = std::clamp<std::int64_t>(state_.frames.numFrames, 0, std::int64_t(state_.frames.frameTable.size()));
  if (count == 0) return;
  model_->ShowFrames(std::make_shared<const OverviewSource>(OverviewSource{state_.filePath, state_.frames}), count);
}

// Scrolled to only when the frame on show changes, so that the user may look
// around the overview while other commands run.
void FrameOverview::MarkFrameOnShow() {
  const int before = model_->OnShow();
  model_->MarkOnShow(state_.currentFrame);
  const int onShow = model_->OnShow();
  if (onShow < 0 || onShow == before) return;
  const QModelIndex index = model_->index(onShow);
  list_->setCurrentIndex(index);
  list_->scrollTo(index);
}

}  // namespace noxa::shell
