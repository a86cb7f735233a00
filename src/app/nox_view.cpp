#include "app/nox_view.h"

#include <QPaintEvent>

#include "viewer/viewer_state.h"

CNOXView::CNOXView(noxa::ViewerState& state, QWidget* parent) : QWidget(parent), state_(state) {}

bool CNOXView::PreCreateWindow(noxa::WindowHandle, noxa::UserInterface&) {
  return true;  // placeholder until the display set-up lands
}

void CNOXView::paintEvent(QPaintEvent*) {}
