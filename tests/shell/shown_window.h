#pragma once
// The real main window, shown on the offscreen platform over the tests' fake
// user interface, with the steps the window tests share: open a file through
// Open's dialog, run a command by its id, grab what the view painted.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>

#include "app/window/command_table.h"
#include "app/window/main_frame.h"
#include "app/window/nox_view.h"
#include "format/pixels/pixel_format.h"
#include "support/fakes.h"
#include "support/fixtures.h"
#include "viewer/viewer_state.h"

namespace noxa::testing {

// The colour the view paints for the 5-6-5 word `word`.
inline QRgb ColourOfWord(int word) {
  const noxa::Bgr c = noxa::WordToBgr(std::uint16_t(word));
  return qRgb(c.red, c.green, c.blue);
}

// Runs `answer` on the dialog of type `Dialog` that the next command opens.
template <class Dialog>
void AnswerNextDialog(std::function<void(Dialog&)> answer) {
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    answer(*dialog);
  });
}

class ShownWindowTest : public ::testing::Test {
 protected:
  // A window of `width` x `height`, shown and exposed (and active when asked:
  // keys typed at it need that).
  void ShowWindow(int width, int height, bool active = false) {
    ASSERT_TRUE(frame.Create());
    frame.resize(width, height);
    frame.show();
    ASSERT_TRUE(active ? QTest::qWaitForWindowActive(&frame) : QTest::qWaitForWindowExposed(&frame));
  }
  void Open(const std::string& path) {
    ui.openAnswers.push_back(test::ChooseFile(path));
    Run(shell::kIdFileOpen);
  }
  // The menu item, or the key where the command has no menu item.
  void Run(int id) {
    QAction* action = frame.CommandAction(id) ? frame.CommandAction(id) : frame.AcceleratorAction(id);
    action->trigger();
  }
  QImage Grab() { return frame.View()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The decoded colour of a pixel of the frame on show (32 bits: blue, green, red, 0).
  QRgb Decoded(int x, int y) {
    const std::uint8_t* p = &state.pixelBuffer[std::size_t(y * state.width + x) * 4];
    return qRgb(p[2], p[1], p[0]);
  }

  test::TempFolder folder;
  ViewerState state;
  test::FakeUserInterface ui;
  CMainFrame frame{state, ui};
};

}  // namespace noxa::testing
