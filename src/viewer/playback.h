#pragma once
// Play / Pause: the frames of a frame set stepped one after another at a
// frame rate, each step through Next itself, so that every message Next can
// give still appears. The shell's timer asks for one step at a time and arms
// itself again only after the step's frame is drawn, so a slow frame delays
// the next one and no step ever waits in a queue.

#include <string>

#include "ports/user_interface.h"

namespace noxa {

struct ViewerState;

class Playback {
 public:
  static constexpr int kDefaultFps = 12;
  static constexpr int kSlowestFps = 1;
  static constexpr int kFastestFps = 60;

  bool Playing() const { return playing_; }
  int Fps() const { return fps_; }
  // Milliseconds from one frame to the next at the rate in use.
  int IntervalMilliseconds() const { return (1000 + fps_ / 2) / fps_; }
  // "Playing at 12 frames per second": the message pane's text while playing.
  std::string StatusText() const;

  // Starts on a frame set, stops when playing; a picture or no file does not play.
  void PlayPause(const ViewerState& state);
  void Pause() { playing_ = false; }
  // The next rate up (down) of 1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 24, 30,
  // 40, 50, 60 frames per second; nothing past either end.
  void Faster();
  void Slower();

  // Shows the next frame as Next does. Returns whether playback goes on: it
  // stops when the file on show is no frame set any more, and when a message
  // box paused it during the step.
  bool Step(ViewerState& state, UserInterface& ui);

 private:
  bool playing_ = false;
  int fps_ = kDefaultFps;
};

// The user interface as playback needs it: every message box and dialog
// pauses playback before it opens, then goes to `inner`.
class PausingUserInterface : public UserInterface {
 public:
  PausingUserInterface(UserInterface& inner, Playback& playback) : inner_(inner), playback_(playback) {}

  void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) override;
  std::optional<ChosenFile> OpenFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
  int GotoFrameDialog(int currentFrame, int lastFrame) override;
  void RequestRepaint() override { inner_.RequestRepaint(); }

 private:
  UserInterface& inner_;
  Playback& playback_;
};

}  // namespace noxa
