#pragma once
// The program's main window on Qt's offscreen platform, with its real view,
// display and repaint, opening a frame set through its Open command: where
// the Qt benchmarks and the peak memory measurement start. Only the open
// dialog is answered without being shown.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <optional>
#include <string>
#include <vector>

#include "app/window/main_frame.h"
#include "qt_adapters/qt_user_interface.h"
#include "support/fakes.h"
#include "support/fixtures.h"
#include "viewer/viewer_state.h"

namespace noxa::bench {

class AnsweringUserInterface : public QtUserInterface {
 public:
  std::string openPath;
  std::optional<ChosenFile> OpenFileDialog(const FileDialogRequest&) override { return test::ChooseFile(openPath); }
};

class ShownViewer {
 public:
  ShownViewer() { ui_.SetOwner(&frame_); }

  // The main window made and shown, with every pending event handled.
  bool Show() {
    if (!frame_.Create()) return false;
    frame_.show();
    Settle();
    return true;
  }

  // Writes a TGP of `count` raw frames of `width` x `height`, each with
  // pixels of its own, for the next Open.
  void WriteFrameSet(int count, int width, int height) {
    std::vector<test::FrameRecipe> frames;
    for (int i = 0; i < count; ++i) frames.push_back(test::RawFrame(width, height, i * 0x3001));
    ui_.openPath = folder_.Write("frames.tgp", test::MakeTgp(frames));
    count_ = count, width_ = width, height_ = height;
  }

  // Opens the file written last through the Open command; true when its
  // frame 0 is on show.
  bool OpenFrameSet() {
    frame_.CommandAction(shell::kIdFileOpen)->trigger();
    Settle();
    return state_.fileOpen == 1 && state_.frames.numFrames == count_ && state_.imageSurface != nullptr &&
           state_.width == width_ && state_.height == height_;
  }

  // Next, as the menu, the key and the button send it.
  void Next() { frame_.CommandAction(shell::kIdNextFrame)->trigger(); }

  static void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  ViewerState& State() { return state_; }
  CMainFrame& Frame() { return frame_; }

 private:
  ViewerState state_;
  AnsweringUserInterface ui_;
  CMainFrame frame_{state_, ui_};
  test::TempFolder folder_;
  int count_ = 0, width_ = 0, height_ = 0;
};

}  // namespace noxa::bench
