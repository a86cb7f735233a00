#pragma once
// The one view of the main window. It holds nothing of its own: it sets up
// the display when it is made and paints from the viewer state.

#include <QWidget>

#include "display/key_mask.h"
#include "display/view_look.h"
#include "display/view_zoom.h"
#include "ports/display_driver.h"
#include "ports/user_interface.h"

class QPainter;
class QScrollBar;

namespace noxa {
struct ViewerState;
}

class CNOXView : public QWidget {
  Q_OBJECT

 public:
  CNOXView(noxa::ViewerState& state, QWidget* parent = nullptr);

  // The display set-up on the screen the application runs on; false refuses
  // the view (its message was shown).
  bool PreCreateWindow(noxa::WindowHandle mainFrameWindow, noxa::UserInterface& ui);
  // The same set-up on a given display platform.
  bool PreCreateWindow(noxa::WindowHandle mainFrameWindow, noxa::UserInterface& ui, noxa::DisplayPlatform& platform);

  // The frame's size on show; a new zoom starts unpanned.
  void SetZoom(noxa::ZoomMode mode, int factor);
  const noxa::ViewZoom& Zoom() const { return zoom_; }
  // Brings the scroll bars in line with the frame on show and the zoom: they
  // appear when a zoomed frame is larger than the view. The scroll position
  // is kept as far as the new frame allows.
  void FollowFrame();
  // The view's area left to the frame beside the scroll bars on show.
  QSize FrameArea() const;

  // What lies behind the frame, the key colour and the status line; a new
  // look is painted at once.
  void SetLook(const noxa::ViewLook& look);
  const noxa::ViewLook& Look() const { return look_; }
  // Another frame may be about to show, or the one on show read again: its
  // key pixels are looked for afresh at the next paint.
  void ForgetKeyMask() { keyMask_.Forget(); }

 signals:
  // The mouse wheel while no scroll bar is shown: 1 for the next frame, -1
  // for the previous one.
  void frameStepRequested(int step);
  // Ctrl+wheel changed the zoom.
  void zoomChanged();
  // SetLook changed the look.
  void lookChanged();
  // The frame pixel under the pointer; -1, -1 when it is beside the frame.
  void framePixelHovered(int x, int y);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  // Dragging pans a zoomed frame larger than the view.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // The whole picture of the view from the viewer state.
  void OnDraw(QPainter& painter);

 private:
  noxa::ViewZoom ZoomForPaint() const;
  void PanTo(noxa::Point pan);
  // One factor up (steps > 0) or down, keeping the frame's pixel under
  // `pointer` where it is.
  void ZoomAbout(QPoint pointer, int steps);
  // The scroll bars moved by a wheel's turn (eighths of a degree); `across`
  // sends the wheel's turn to the bar across.
  void ScrollByWheel(QPoint angle, bool across);

  noxa::ViewerState& state_;
  noxa::ViewZoom zoom_;
  // What the scroll bars were last laid out for.
  struct FollowedLayout {
    int fileOpen = -1, width = 0, height = 0;
    noxa::ZoomMode mode = noxa::ZoomMode::Automatic;
    int factor = 0;
    QSize viewSize;
    double scale = 0;
    bool operator==(const FollowedLayout&) const = default;
  };
  FollowedLayout followed_;
  noxa::ViewLook look_;
  noxa::KeyMaskCache keyMask_;
  QScrollBar* horizontal_ = nullptr;
  QScrollBar* vertical_ = nullptr;
  QPoint dragFrom_;
  int wheelAngle_ = 0;  // what a fine-grained wheel has turned short of a step
};
