#include "app/docks/overview_list_view.h"

#include <algorithm>

#include <QKeyEvent>
#include <QScrollBar>

#include "app/docks/overview_thumbnails.h"

namespace noxa::shell {
namespace {

constexpr int kCellMargin = 12;
constexpr int kColumnsAtFirst = 3;

}  // namespace

// A wrapping list of uniform cells, pictures above their numbers: it looks
// like Qt's icon mode, which places every item on its own and so made Open
// of 32,767 frames cost more than twice as much (8 ms against 3.5 ms).
OverviewListView::OverviewListView(QWidget* parent) : QListView(parent) {
  setViewMode(QListView::ListMode);
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setIconSize({OverviewThumbnails::kBox, OverviewThumbnails::kBox});
  setGridSize({OverviewThumbnails::kBox + kCellMargin,
               OverviewThumbnails::kBox + fontMetrics().height() + kCellMargin});
  connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { emit frameChosen(index.row()); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &OverviewListView::ReportRowsInSight);
}

QSize OverviewListView::sizeHint() const {
  const int scrollBar = verticalScrollBar()->sizeHint().width();
  return {kColumnsAtFirst * gridSize().width() + scrollBar + 2 * frameWidth() + 4, QListView::sizeHint().height()};
}

void OverviewListView::initViewItemOption(QStyleOptionViewItem* option) const {
  QListView::initViewItemOption(option);
  option->decorationPosition = QStyleOptionViewItem::Top;
  option->displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
}

void OverviewListView::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
    emit frameChosen(currentIndex().row());
    return;
  }
  QListView::keyPressEvent(event);
}

void OverviewListView::resizeEvent(QResizeEvent* event) {
  QListView::resizeEvent(event);
  ReportRowsInSight();
}

// The rows in sight, a screenful either side kept as a margin: a few pixels
// between cells make the corners' rows approximate.
void OverviewListView::ReportRowsInSight() {
  if (model() == nullptr || model()->rowCount() == 0) return;
  const QSize cell = gridSize();
  const QRect area = viewport()->rect();
  const QModelIndex top = indexAt(QPoint(cell.width() / 2, cell.height() / 2));
  // The bottom row may end short of the right edge.
  QModelIndex bottom;
  for (int x = area.right(); x > 0 && !bottom.isValid(); x -= cell.width() / 2) {
    bottom = indexAt(QPoint(x, area.bottom() - cell.height() / 2));
  }
  const int last = model()->rowCount() - 1;
  const int first = top.isValid() ? top.row() : 0;
  const int end = bottom.isValid() ? bottom.row() : last;
  const int margin = std::max(0, end - first) + 1;
  emit rowsInSight(std::max(0, first - margin), std::min(last, end + margin));
}

}  // namespace noxa::shell
