/*
 * Playback holds a play flag and a frame rate from a fixed table. Step advances through
 * OnNextFrame and then returns the flag. PausingUserInterface wraps the real user interface so
 * that every message box and dialog clears that same flag first. As a result, a message raised
 * inside a step ends playback when Step returns.
 */
#include "viewer/playback.h"

#include <algorithm>
#include <array>

#include "viewer/viewer_commands.h"
#include "viewer/viewer_state.h"

namespace noxa {

std::string Playback::StatusText() const {
  return "Playing at " + std::to_string(fps_) + (fps_ == 1 ? " frame" : " frames") + " per second";
}

// Stopping always succeeds. Starting succeeds only on a frame set, so a picture or no file stays
// paused.
void Playback::PlayPause(const ViewerState& state) { playing_ = !playing_ && state.multiFrame == 1; }

namespace {

// Closer steps where a step changes the look most.
constexpr std::array kRates = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 24, 30, 40, 50, 60};
static_assert(kRates.front() == Playback::kSlowestFps && kRates.back() == Playback::kFastestFps);

}  // namespace

void Playback::Faster() {
  // upper_bound finds the first rate above the current one: 12 gives 15. At 60 there is none, and
  // the rate stays.
  const auto next = std::upper_bound(kRates.begin(), kRates.end(), fps_);
  if (next != kRates.end()) fps_ = *next;
}

void Playback::Slower() {
  // lower_bound finds the first rate not below the current one, and the rate before it is the next
  // one down: 12 gives 10. At 1 that is the first entry, and the rate stays.
  const auto next = std::lower_bound(kRates.begin(), kRates.end(), fps_);
  if (next != kRates.begin()) fps_ = *(next - 1);
}

bool Playback::Step(ViewerState& state, UserInterface& ui) {
  // The assignment also clears the flag, so playback stays stopped once the file is no longer a
  // frame set.
  if (!playing_ || state.multiFrame != 1) return playing_ = false;
  OnNextFrame(state, ui);
  return playing_;
}

void PausingUserInterface::MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
  // Pausing happens before the box opens, so the flag is already false when Step reads it after
  // OnNextFrame.
  playback_.Pause();
  inner_.MessageBox(text, caption, icon);
}

std::optional<ChosenFile> PausingUserInterface::OpenFileDialog(const FileDialogRequest& request) {
  playback_.Pause();
  return inner_.OpenFileDialog(request);
}

std::optional<std::string> PausingUserInterface::SaveFileDialog(const FileDialogRequest& request) {
  playback_.Pause();
  return inner_.SaveFileDialog(request);
}

int PausingUserInterface::GotoFrameDialog(int currentFrame, int lastFrame) {
  playback_.Pause();
  return inner_.GotoFrameDialog(currentFrame, lastFrame);
}

}  // namespace noxa
