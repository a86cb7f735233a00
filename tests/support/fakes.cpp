/*
 * Implements the recording user interface and the memory-backed display driver declared in
 * fakes.h. Each user-interface call appends a UiEvent, then answers from the front of its own
 * queue or, when that queue is empty, as a cancelled dialog; Messages and Repaints read the events
 * back. SetUpFakeDisplay builds a driver, takes the screen size, primary surface and clipper from
 * it, then hands it to the state, where DriverOf and PrimaryOf cast it back.
 */
#include "support/fakes.h"

#include "display/memory_surface.h"
#include "viewer/folder_files.h"
#include "viewer/viewer_state.h"

namespace noxa::test {

void FakeUserInterface::MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
  // The event is stored before whileMessageShown runs, so the callback finds its own message
  // already at the back of events.
  UiEvent event{UiEvent::Kind::Message, text, caption, icon, {}, 0, 0};
  events.push_back(event);
  if (whileMessageShown) whileMessageShown(event);
}

std::optional<ChosenFile> FakeUserInterface::OpenFileDialog(const FileDialogRequest& request) {
  events.push_back({UiEvent::Kind::OpenDialog, {}, {}, MessageIcon::None, request, 0, 0});
  // The request is recorded even when no answer is queued. A queued nullopt is handed back as it
  // is, so a test can cancel one dialog and answer the next.
  if (openAnswers.empty()) return std::nullopt;
  auto answer = openAnswers.front();
  openAnswers.pop_front();
  return answer;
}

std::optional<std::string> FakeUserInterface::SaveFileDialog(const FileDialogRequest& request) {
  events.push_back({UiEvent::Kind::SaveDialog, {}, {}, MessageIcon::None, request, 0, 0});
  if (saveAnswers.empty()) return std::nullopt;
  auto answer = saveAnswers.front();
  saveAnswers.pop_front();
  return answer;
}

int FakeUserInterface::GotoFrameDialog(int currentFrame, int lastFrame) {
  events.push_back({UiEvent::Kind::GotoDialog, {}, {}, MessageIcon::None, {}, currentFrame, lastFrame});
  if (gotoAnswers.empty()) return currentFrame;
  const int answer = gotoAnswers.front();
  gotoAnswers.pop_front();
  return answer;
}

void FakeUserInterface::RequestRepaint() {
  events.push_back({UiEvent::Kind::Repaint, {}, {}, MessageIcon::None, {}, 0, 0});
  if (onRepaint) onRepaint();
}

std::vector<std::string> FakeUserInterface::Messages() const {
  std::vector<std::string> out;
  for (const UiEvent& e : events) {
    // Only Message events count, each joined with the caption first and a bar between.
    if (e.kind == UiEvent::Kind::Message) out.push_back(e.caption + "|" + e.text);
  }
  return out;
}

int FakeUserInterface::Repaints() const {
  int count = 0;
  for (const UiEvent& e : events) count += e.kind == UiEvent::Kind::Repaint;
  return count;
}

ChosenFile ChooseFile(const std::string& path) { return ChosenFileFor(path); }

FakeDisplayDriver::FakeDisplayDriver(std::uint32_t bitsPerPixel, std::int32_t width, std::int32_t height) {
  mode.width = width;
  mode.height = height;
  mode.bitsPerPixel = bitsPerPixel;
  // Only a depth of exactly 16 gets these masks; every other depth, 24 included, gets the other
  // three masks below.
  if (bitsPerPixel == 16) {
    mode.redMask = 0xF800, mode.greenMask = 0x7E0, mode.blueMask = 0x1F;
  } else {
    mode.redMask = 0xFF0000, mode.greenMask = 0xFF00, mode.blueMask = 0xFF;
  }
}

bool FakeDisplayDriver::ReadDisplayMode(DisplayMode& out) {
  if (failDisplayMode) return false;
  out = mode;
  return true;
}

std::unique_ptr<PrimarySurface> FakeDisplayDriver::CreatePrimarySurface() {
  if (failPrimarySurface) return nullptr;
  return std::make_unique<FakePrimarySurface>();
}

std::unique_ptr<Clipper> FakeDisplayDriver::CreateClipper() {
  if (failClipper) return nullptr;
  return std::make_unique<FakeClipper>();
}

std::unique_ptr<Surface> FakeDisplayDriver::CreateSurface(std::int32_t width, std::int32_t height) {
  // Rejected sizes and failures return null without counting, so surfacesCreated counts only
  // surfaces actually made.
  if (failSurfaces || !FrameSizeAllowed(width, height)) return nullptr;
  ++surfacesCreated;
  return std::make_unique<MemorySurface>(width, height, BytesPerPixel(mode.bitsPerPixel));
}

std::unique_ptr<Surface> FakeDisplayDriver::CreateSurfaceFor(std::int32_t width, std::int32_t height,
                                                             const std::shared_ptr<std::uint8_t[]>& pixels,
                                                             std::int64_t size) {
  if (failSurfaces || !FrameSizeAllowed(width, height)) return nullptr;
  ++surfacesCreated;
  // Passes the caller's pixels and size to MemorySurface::For, under the same checks and count as
  // CreateSurface.
  return MemorySurface::For(width, height, BytesPerPixel(mode.bitsPerPixel), pixels, size);
}

void SetUpFakeDisplay(ViewerState& state, std::uint32_t bitsPerPixel) {
  auto driver = std::make_unique<FakeDisplayDriver>(bitsPerPixel);
  // The mode is read and the primary surface and clipper are made before the move below, which
  // leaves driver null.
  state.screenWidth = driver->mode.width;
  state.screenHeight = driver->mode.height;
  state.bitsPerPixel = bitsPerPixel;
  state.primarySurface = driver->CreatePrimarySurface();
  state.clipper = driver->CreateClipper();
  state.directDraw = std::move(driver);
}

// The static_cast assumes the state was set up by SetUpFakeDisplay; a driver of any other type
// there makes the cast undefined.
FakeDisplayDriver& DriverOf(ViewerState& state) { return static_cast<FakeDisplayDriver&>(*state.directDraw); }
FakePrimarySurface& PrimaryOf(ViewerState& state) { return static_cast<FakePrimarySurface&>(*state.primarySurface); }

}  // namespace noxa::test
