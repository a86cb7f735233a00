/*
 * A list model with one row per frame, count_ rows in all, whose pictures and damage tooltips come
 * from an OverviewThumbnails cache. ShowFrames resets the rows and the cache together. Redraw
 * swaps the source without a reset, so the rows and the selection stay. MarkOnShow moves the mark
 * by announcing changes on the two rows involved. When the cache reports a picture ready, that
 * row's decoration and tooltip are announced as changed.
 */
#include "app/docks/frame_overview_model.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace noxa::shell {

FrameOverviewModel::FrameOverviewModel(QObject* parent) : QAbstractListModel(parent) {
  connect(&thumbnails_, &OverviewThumbnails::pictureReady, this, [this](int frame) {
    // A picture can be reported for a frame past the rows after a reset to fewer rows, and it is
    // ignored.
    if (frame < count_) emit dataChanged(index(frame), index(frame), {Qt::DecorationRole, Qt::ToolTipRole});
  });
}

void FrameOverviewModel::ShowFrames(std::shared_ptr<const OverviewSource> source, int count, bool keepPictures) {
  beginResetModel();
  thumbnails_.Reset(std::move(source), keepPictures);
  count_ = count;
  // A reset clears the mark, so the frame on show has to be marked again afterwards.
  onShow_ = -1;
  endResetModel();
}

void FrameOverviewModel::Redraw(std::shared_ptr<const OverviewSource> source) {
  thumbnails_.Reset(std::move(source));
  if (count_ > 0) emit dataChanged(index(0), index(count_ - 1), {Qt::DecorationRole, Qt::ToolTipRole});
}

void FrameOverviewModel::MarkOnShow(int frame) {
  // A frame outside the rows clears the mark. For example, with 10 rows, MarkOnShow(10) unmarks
  // the previous row.
  if (frame < 0 || frame >= count_) frame = -1;
  if (frame == onShow_) return;
  const int before = onShow_;
  onShow_ = frame;
  // Only the old and new rows are announced, and -1 stands for no row, so it is skipped.
  for (int row : {before, frame}) {
    if (row >= 0) emit dataChanged(index(row), index(row), {Qt::BackgroundRole, Qt::FontRole, kOnShowRole});
  }
}

// Child indexes of a flat list have no rows.
int FrameOverviewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

QVariant FrameOverviewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count_) return {};
  const int frame = index.row();
  const bool onShow = frame == onShow_;
  switch (role) {
    case Qt::DisplayRole: return QString::number(frame);
    case Qt::DecorationRole: {
      const QImage picture = thumbnails_.Picture(frame);
      return picture.isNull() ? QVariant() : QVariant(picture);
    }
    case Qt::ToolTipRole: {
      const QString damage = thumbnails_.Damage(frame);
      return damage.isEmpty() ? QVariant() : QVariant(damage);
    }
    case Qt::TextAlignmentRole: return int(Qt::AlignHCenter | Qt::AlignTop);
    case Qt::BackgroundRole: return onShow ? QVariant(QApplication::palette().brush(QPalette::Highlight)) : QVariant();
    case Qt::ForegroundRole:
      return onShow ? QVariant(QApplication::palette().brush(QPalette::HighlightedText)) : QVariant();
    case Qt::FontRole: {
      if (!onShow) return {};
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    case kOnShowRole: return onShow;
    default: return {};
  }
}

Qt::ItemFlags FrameOverviewModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractListModel::flags(index);
  // Each valid row can be dragged, but the list view packs the selected frame numbers into its own
  // MIME data.
  if (index.isValid()) flags |= Qt::ItemIsDragEnabled;
  return flags;
}

}  // namespace noxa::shell
