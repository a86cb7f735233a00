#pragma once
// The frame overview's grid of pictures. It lets the window's keys through
// (Space, Home, the arrows, Page Up and Down, End, the digits, F, P...) so
// that they keep their meanings while it has the focus; Up and Down move the
// keyboard's choice one row, and Enter or a click picks a frame.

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
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ReportRowsInSight();
};

// True for a key the window's command table gives a command to.
bool IsWindowKey(const QKeyEvent& event);

}  // namespace noxa::shell
