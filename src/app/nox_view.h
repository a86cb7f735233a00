#pragma once
// The one view of the main window. It holds nothing of its own: it sets up
// the display when it is made and paints from the viewer state.

#include <QWidget>

#include "display/view_zoom.h"
#include "ports/display_driver.h"
#include "ports/user_interface.h"

class QPainter;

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

 signals:
  // The mouse wheel: 1 for the next frame, -1 for the previous one.
  void frameStepRequested(int step);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  // Dragging pans a zoomed frame larger than the view.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  // The whole picture of the view from the viewer state.
  void OnDraw(QPainter& painter);

 private:
  noxa::ViewZoom ZoomForPaint() const;

  noxa::ViewerState& state_;
  noxa::ViewZoom zoom_;
  QPoint dragFrom_;
  int wheelAngle_ = 0;  // what a fine-grained wheel has turned short of a step
};
