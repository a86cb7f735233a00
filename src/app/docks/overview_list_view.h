#pragma once
// The frame overview's grid of pictures. Up and Down move the keyboard's
// choice one row; Enter or a click picks a frame. The window's keys (Space,
// Home, the arrows, Page Up and Down, End, the digits, F, P...) keep their
// meanings while it has the focus: they are the window's shortcuts, which Qt
// tries before the list sees the key, and the list claims none of them.
// Shift and Ctrl clicks select several frames; frames dragged within the list
// are asked to move before the frame where they land. Files dropped on a
// picture are asked to go onto that frame, between pictures (or past the
// last) before the frame that follows.

#include <QListView>

class QMimeData;
#include <QStringList>

namespace noxa::shell {

class OverviewListView : public QListView {
  Q_OBJECT

 public:
  explicit OverviewListView(QWidget* parent = nullptr);

  QSize sizeHint() const override;

 signals:
  void frameChosen(int frame);
  // The rows from `first` to `last` are in sight, or close to it.
  void rowsInSight(int first, int last);
  // Frames dragged in the list and dropped before frame `before` (the count: at the end).
  void framesDropped(const QList<int>& frames, int before);
  // Local files dropped on frame `frame`'s picture (`onFrame`), or before
  // frame `frame` (the count: at the end).
  void filesDropped(const QStringList& paths, int frame, bool onFrame);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void initViewItemOption(QStyleOptionViewItem* option) const override;
  void resizeEvent(QResizeEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  // The list, then the mark of where a drag under way would drop.
  void paintEvent(QPaintEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void ReportRowsInSight();
  // The frame a drop at `point` goes before: the cell's own when it lands on
  // its left half, the next one's on its right half, the end past the last.
  int DropPlace(const QPoint& point) const;
  // The item at `point`, or the one whose cell's margin holds it.
  QModelIndex CellAt(const QPoint& point) const;
  // The frame whose picture lies under `point`, with a margin at its sides
  // left to the places between pictures; -1 where there is none.
  int PictureAt(const QPoint& point) const;
  // Where row `row`'s picture is drawn: centred in its item, whose width
  // is the picture's once the pictures are there.
  QRect PictureBox(int row) const;
  QRect PlaceMark(int before) const;
  // What a drag under way would drop onto (a picture's box) or between (a
  // bar); null when nothing.
  void MarkDrop(const QRect& mark);
  QRect dropMark_;
};

// Frame numbers dragged within the overview, as the drag carries them.
inline constexpr const char* kFramesMimeType = "application/x-noxa-frames";
QMimeData* FramesMimeData(const QList<int>& frames);
QList<int> FramesOfMimeData(const QMimeData* data);

}  // namespace noxa::shell
