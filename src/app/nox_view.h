#pragma once
// The one view of the main window. It holds nothing of its own: it sets up
// the display when it is made and paints from the viewer state.

#include <QWidget>

#include "platform/display_driver.h"
#include "platform/user_interface.h"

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

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The whole picture of the view from the viewer state.
  void OnDraw(QPainter& painter);

 private:
  noxa::ViewerState& state_;
};
