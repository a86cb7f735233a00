#include "app/docks/overview_list_view.h"

#include <algorithm>

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

#include "app/docks/overview_thumbnails.h"

namespace noxa::shell {
namespace {

constexpr int kCellMargin = 12;
// How far in from a picture's left and right edges a drop counts as on it:
// a drop nearer the edge, or in the margin beside it, goes between pictures.
constexpr int kBetweenPictures = 10;
// The bar that marks where a drop between pictures goes.
constexpr int kPlaceMarkWidth = 3;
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
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  // A static list leaves its viewport refusing drops; the drops land there.
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setIconSize({OverviewThumbnails::kBox, OverviewThumbnails::kBox});
  setGridSize(
      {OverviewThumbnails::kBox + kCellMargin, OverviewThumbnails::kBox + fontMetrics().height() + kCellMargin});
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

// The selected frames travel as their numbers; the drop asks the window to
// move them, and the list itself moves nothing.
void OverviewListView::startDrag(Qt::DropActions) {
  QList<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.append(index.row());
  if (rows.isEmpty() && currentIndex().isValid()) rows.append(currentIndex().row());
  if (rows.isEmpty()) return;
  std::sort(rows.begin(), rows.end());
  auto* drag = new QDrag(this);
  drag->setMimeData(FramesMimeData(rows));
  drag->exec(Qt::MoveAction, Qt::MoveAction);
}

void OverviewListView::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  if (data->hasFormat(QString::fromLatin1(kFramesMimeType)) || data->hasUrls()) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void OverviewListView::dragMoveEvent(QDragMoveEvent* event) {
  const QMimeData* data = event->mimeData();
  const bool frames = data->hasFormat(QString::fromLatin1(kFramesMimeType));
  if (frames || data->hasUrls()) {
    event->acceptProposedAction();
    const QPoint at = event->position().toPoint();
    const int onto = frames ? -1 : PictureAt(at);
    MarkDrop(onto >= 0 ? PictureBox(onto) : PlaceMark(DropPlace(at)));
  } else {
    event->ignore();
    MarkDrop({});
  }
}

void OverviewListView::dragLeaveEvent(QDragLeaveEvent* event) {
  MarkDrop({});
  QListView::dragLeaveEvent(event);
}

void OverviewListView::paintEvent(QPaintEvent* event) {
  QListView::paintEvent(event);
  if (dropMark_.isNull()) return;
  QPainter painter(viewport());
  const QColor mark = palette().color(QPalette::Highlight);
  if (dropMark_.width() > kPlaceMarkWidth) {
    painter.setPen(QPen(mark, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(dropMark_.adjusted(1, 1, -1, -1));
  } else {
    painter.fillRect(dropMark_, mark);
  }
}

void OverviewListView::MarkDrop(const QRect& mark) {
  if (mark == dropMark_) return;
  viewport()->update(dropMark_.adjusted(-2, -2, 2, 2));
  dropMark_ = mark;
  viewport()->update(dropMark_.adjusted(-2, -2, 2, 2));
}

QRect OverviewListView::PictureBox(int row) const {
  const QRect item = visualRect(model()->index(row, 0));
  const int left = item.left() + (std::max(item.width(), OverviewThumbnails::kBox) - OverviewThumbnails::kBox) / 2;
  return {left, item.top(), OverviewThumbnails::kBox, OverviewThumbnails::kBox};
}

// A bar in the margin before frame `before`, or after the last frame.
QRect OverviewListView::PlaceMark(int before) const {
  const int count = model() != nullptr ? model()->rowCount() : 0;
  if (count == 0) return {};
  const bool atEnd = before >= count;
  const QRect item = visualRect(model()->index(atEnd ? count - 1 : before, 0));
  const int x = atEnd ? item.left() + gridSize().width() - kCellMargin / 2 : item.left() - kCellMargin / 2;
  return {x - kPlaceMarkWidth / 2, item.top(), kPlaceMarkWidth, OverviewThumbnails::kBox};
}

void OverviewListView::dropEvent(QDropEvent* event) {
  MarkDrop({});
  const QMimeData* data = event->mimeData();
  const int before = DropPlace(event->position().toPoint());
  if (data->hasFormat(QString::fromLatin1(kFramesMimeType))) {
    const QList<int> frames = FramesOfMimeData(data);
    event->acceptProposedAction();
    if (!frames.isEmpty()) emit framesDropped(frames, before);
    return;
  }
  QStringList paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths.append(url.toLocalFile());
  }
  if (paths.isEmpty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  const int onto = PictureAt(event->position().toPoint());
  emit filesDropped(paths, onto >= 0 ? onto : before, onto >= 0);
}

// The margins between cells belong to the cell before them (left) or above.
QModelIndex OverviewListView::CellAt(const QPoint& point) const {
  for (const QPoint back :
       {QPoint(0, 0), QPoint(kCellMargin, 0), QPoint(0, kCellMargin), QPoint(kCellMargin, kCellMargin)}) {
    const QModelIndex index = indexAt(point - back);
    if (index.isValid()) return index;
  }
  return {};
}

int OverviewListView::DropPlace(const QPoint& point) const {
  const int count = model() != nullptr ? model()->rowCount() : 0;
  const QModelIndex index = CellAt(point);
  if (!index.isValid()) return count;
  const QRect cell = visualRect(index);
  return point.x() > cell.center().x() ? index.row() + 1 : index.row();
}

// The picture is centred in its item, whose width is the picture's once
// the pictures are there.
int OverviewListView::PictureAt(const QPoint& point) const {
  const QModelIndex index = indexAt(point);
  if (!index.isValid()) return -1;
  const QRect box = PictureBox(index.row());
  const bool on = point.x() >= box.left() + kBetweenPictures && point.x() <= box.right() - kBetweenPictures;
  return on ? index.row() : -1;
}

QMimeData* FramesMimeData(const QList<int>& frames) {
  QStringList numbers;
  for (int frame : frames) numbers.append(QString::number(frame));
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kFramesMimeType), numbers.join(QLatin1Char(',')).toLatin1());
  return data;
}

QList<int> FramesOfMimeData(const QMimeData* data) {
  QList<int> frames;
  for (const QByteArray& number : data->data(QString::fromLatin1(kFramesMimeType)).split(',')) {
    bool ok = false;
    const int frame = number.toInt(&ok);
    if (ok && frame >= 0) frames.append(frame);
  }
  return frames;
}

}  // namespace noxa::shell
