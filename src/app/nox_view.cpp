#include "app/nox_view.h"

#include <QPaintEvent>
#include <QPainter>

#include "display/display_setup.h"
#include "display/view_painting.h"
#include "platform/qt_display.h"
#include "platform/qt_display_primary_surface.h"
#include "platform/qt_display_view_canvas.h"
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
  noxa::PaintView(state_, canvas);
}
