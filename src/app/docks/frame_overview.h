#pragma once
// The frame overview: a dock of every frame of the set on show, as a small
// picture and its number, the frame on show marked and kept in sight. It is
// hidden until the View menu asks for it, and while hidden it does no work
// beyond dropping the pictures of a file no longer shown. A TBF, an
// unrecognised file or none shows an empty overview: it lists frame sets.

#include <memory>
#include <string>
#include <vector>

#include <QDockWidget>

#include "display/view_look.h"

class QMainWindow;

namespace noxa {
struct ViewerState;
}

namespace noxa::shell {

class FrameOverviewModel;
struct OverviewSource;
class OverviewListView;

class FrameOverview : public QDockWidget {
  Q_OBJECT

 public:
  // Made, put on the right of `window`, and hidden.
  static FrameOverview* Build(QMainWindow& window, const ViewerState& state);

  FrameOverview(const ViewerState& state, QWidget* parent);

  // Brings the overview in line with the file and the frame on show; called
  // after every command and every frame of playback.
  void Follow();

  // The view's backdrop and key colour, which the pictures follow; the
  // pictures on show are drawn again when they change.
  void SetLook(const ViewLook& look);

  FrameOverviewModel& Model() { return *model_; }
  OverviewListView& List() { return *list_; }
  // The frames selected with the mouse or the keyboard, in frame order.
  std::vector<int> SelectedFrames() const;
  // Selects `frames` (those a change made), the first one current and
  // scrolled to; the frame on show stays marked. Nothing while hidden.
  void SelectFrames(const std::vector<int>& frames);

 signals:
  // A click, or Enter on the keyboard's choice, picked `frame`.
  void frameChosen(int frame);
  // Frames dragged before frame `before`.
  void framesMoveRequested(const std::vector<int>& frames, int before);
  // Files dropped on frame `frame`'s picture (`onFrame`), or before frame
  // `frame` (the count: past the last).
  void filesDropped(const QStringList& paths, int frame, bool onFrame);

 private:
  // What tells one opened file from the next: every Open makes a new stream
  // while the previous one is still held, so its address changes.
  struct ShownFile {
    const void* stream = nullptr;
    std::string path;
    int fileOpen = 0;
    int multiFrame = 0;
    int numFrames = 0;
    friend bool operator==(const ShownFile&, const ShownFile&) = default;
  };
  static ShownFile ShownFileOf(const ViewerState& state);
  void LoadFrames();
  // What the overview's `count` rows are drawn from.
  std::shared_ptr<const OverviewSource> SourceOfShown(int count) const;
  void MarkFrameOnShow();

  const ViewerState& state_;
  FrameOverviewModel* model_;
  OverviewListView* list_;
  ShownFile shown_;
  std::shared_ptr<const OverviewSource> source_;  // what the overview lists
  bool loaded_ = false;
  bool choosing_ = false;  // a frame picked in the list is being shown
  ViewLook look_;
};

}  // namespace noxa::shell
