#pragma once
// The one view of the main window. It holds nothing of its own: it sets up
// the display when it is made and paints from the viewer state.

#include <QWidget>

#include "platform/display_driver.h"
#include "platform/user_interface.h"

namespace noxa {
struct ViewerState;
}

class CNOXView : public QWidget {
  Q_OBJECT

 public:
  CNOXView(noxa::ViewerState& state, QWidget* parent = nullptr);

  // The display set-up; false refuses the view (its message was shown).
  bool PreCreateWindow(noxa::WindowHandle mainFrameWindow, noxa::UserInterface& ui);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  noxa::ViewerState& state_;
};
