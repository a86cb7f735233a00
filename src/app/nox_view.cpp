/*
 * Paints the main window's view from the viewer state and turns wheel turns and left-button drags
 * into frame steps and panning. PreCreateWindow sets up the display through SetUpDisplay, on the
 * Qt platform or a given one. Each paint opens a scope on the state's primary surface and hands
 * PaintView a canvas and the current zoom. The zoom and its pan are kept in this widget, not in
 * the viewer state.
 */
#include "app/nox_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "display/display_setup.h"
#include "display/view_painting.h"
#include "qt_adapters/qt_display.h"
#include "qt_adapters/qt_display_primary_surface.h"
#include "qt_adapters/qt_display_view_canvas.h"
#include "viewer/viewer_state.h"

CNOXView::CNOXView(noxa::ViewerState& state, QWidget* parent) : QWidget(parent), state_(state) {
  // Where no blit reaches, the view shows the plain window background.
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

bool CNOXView::PreCreateWindow(noxa::WindowHandle mainFrameWindow, noxa::UserInterface& ui) {
  noxa::QtDisplayPlatform platform(*this);
  return PreCreateWindow(mainFrameWindow, ui, platform);
}

bool CNOXView::PreCreateWindow(noxa::WindowHandle mainFrameWindow, noxa::UserInterface& ui,
                               noxa::DisplayPlatform& platform) {
  return noxa::SetUpDisplay(state_, platform, ui, mainFrameWindow);
}

void CNOXView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  OnDraw(painter);
}

void CNOXView::OnDraw(QPainter& painter) {
  const noxa::QtPrimarySurface::PaintScope scope(state_.primarySurface.get(), painter);
  noxa::QtViewCanvas canvas(*this, painter);
  noxa::PaintView(state_, canvas, ZoomForPaint());
}

void CNOXView::SetZoom(noxa::ZoomMode mode, int factor) {
  zoom_.mode = mode;
  zoom_.factor = factor;
  zoom_.pan = {0, 0};
  update();
}

noxa::ViewZoom CNOXView::ZoomForPaint() const {
  // The widget's size is filled in at each call, so a resize never leaves the stored zoom stale.
  noxa::ViewZoom zoom = zoom_;
  zoom.viewWidth = width();
  zoom.viewHeight = height();
  return zoom;
}

// One step per notch (120 eighths of a degree); down is the next frame.
void CNOXView::wheelEvent(QWheelEvent* event) {
  constexpr int kNotch = 120;
  wheelAngle_ += event->angleDelta().y();
  // Partial turns add up across events: a delta of 300 emits two -1 steps and keeps 60 for the
  // next event.
  while (wheelAngle_ <= -kNotch || wheelAngle_ >= kNotch) {
    const int step = wheelAngle_ < 0 ? 1 : -1;
    wheelAngle_ += step * kNotch;
    emit frameStepRequested(step);
  }
  event->accept();
}

void CNOXView::mousePressEvent(QMouseEvent* event) {
  dragFrom_ = event->position().toPoint();
  QWidget::mousePressEvent(event);
}

void CNOXView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  const QPoint at = event->position().toPoint();
  const noxa::ViewZoom zoom = ZoomForPaint();
  // The pan moves against the pointer: dragging 10 pixels right lowers pan.x by 10. Resetting
  // dragFrom_ makes each move count only its own distance.
  const noxa::Point pan{zoom_.pan.x - (at.x() - dragFrom_.x()), zoom_.pan.y - (at.y() - dragFrom_.y())};
  dragFrom_ = at;
  const noxa::Point kept = noxa::ClampPan(pan, state_.width, state_.height, zoom);
  // At an edge the clamp returns the old pan, and no repaint is asked for.
  if (kept == zoom_.pan) return;
  zoom_.pan = kept;
  update();
}
