#pragma once
// The frame overview's grid of pictures. Up and Down move the keyboard's
// choice one row; Enter or a click picks a frame. The window's keys (Space,
// Home, the arrows, Page Up and Down, End, the digits, F, P...) keep their
// meanings while it has the focus: they are the window's shortcuts, which Qt
// tries before the list sees the key, and the list claims none of them.

#include <QListView>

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

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void initViewItemOption(QStyleOptionViewItem* option) const override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ReportRowsInSight();
};

}  // namespace noxa::shell
