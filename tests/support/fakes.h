#pragma once
// Stand-ins for the user interface and the display, for running commands in
// tests. They record what was asked, in order, and answer as the test says.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "format/pixels/pixel_buffer.h"
#include "ports/display_driver.h"
#include "ports/surface.h"
#include "ports/user_interface.h"

namespace noxa {
struct ViewerState;
}

namespace noxa::test {

struct UiEvent {
  enum class Kind { Message, OpenDialog, SaveDialog, GotoDialog, Repaint };
  Kind kind;
  std::string text;     // message text
  std::string caption;  // message caption
  MessageIcon icon = MessageIcon::None;
  FileDialogRequest request;  // open and save dialogs
  int currentFrame = 0;       // Go to frame dialog
  int lastFrame = 0;
};

class FakeUserInterface : public UserInterface {
 public:
  // Answers, taken in order; an empty queue means the dialog is cancelled
  // (Go to frame: hands back the current frame).
  std::deque<std::optional<ChosenFile>> openAnswers;
  std::deque<std::optional<std::string>> saveAnswers;
  std::deque<int> gotoAnswers;
  // Runs while a message box is "open", as a nested paint would.
  std::function<void(const UiEvent&)> whileMessageShown;
  std::function<void()> onRepaint;

  std::vector<UiEvent> events;

  void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) override;
  std::optional<ChosenFile> OpenFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
  int GotoFrameDialog(int currentFrame, int lastFrame) override;
  void RequestRepaint() override;

  // The messages as "caption|text", in order.
  std::vector<std::string> Messages() const;
  int Repaints() const;
  void Clear() { events.clear(); }
};

// The open dialog's answer for a path: its name without folder and extension,
// and the extension.
ChosenFile ChooseFile(const std::string& path);

// The screen: records every blit.
class FakePrimarySurface : public PrimarySurface {
 public:
  struct Blit {
    Rect destination;
    Surface* surface;
    Rect source;
  };
  std::vector<Blit> blits;
  bool lost = false;
  int restores = 0;
  bool failSetClipper = false;

  bool SetClipper(Clipper&) override { return !failSetClipper; }
  bool IsLost() const override { return lost; }
  void Restore() override {
    ++restores;
    lost = false;
  }
  bool Blit(const Rect& destination, Surface& surface, const Rect& source) override {
    blits.push_back({destination, &surface, source});
    return true;
  }
  // Recorded with the plain blits; the mask is kept apart.
  bool BlitMasked(const Rect& destination, Surface& surface, const Rect& source,
                  std::span<const std::uint8_t> hidden) override {
    blits.push_back({destination, &surface, source});
    masks.emplace_back(hidden.begin(), hidden.end());
    return true;
  }
  std::vector<std::vector<std::uint8_t>> masks;
};

class FakeClipper : public Clipper {
 public:
  bool failSetWindow = false;
  bool SetWindow(WindowHandle) override { return !failSetWindow; }
};

// A display of the given mode whose surfaces live in memory. Each call can be
// made to fail.
class FakeDisplayDriver : public DisplayDriver {
 public:
  explicit FakeDisplayDriver(std::uint32_t bitsPerPixel = 32, std::int32_t width = 640, std::int32_t height = 480);

  DisplayMode mode;
  bool failAttachToWindow = false;
  bool failDisplayMode = false;
  bool failPrimarySurface = false;
  bool failClipper = false;
  bool failSurfaces = false;
  // As the Qt driver's surfaces, whose memory is never taken back: frames
  // may then share the surface's memory.
  bool keepsMemory = false;
  int surfacesCreated = 0;

  bool SurfacesKeepMemory() const override { return keepsMemory; }

  bool AttachToWindow(WindowHandle) override { return !failAttachToWindow; }
  bool ReadDisplayMode(DisplayMode& out) override;
  std::unique_ptr<PrimarySurface> CreatePrimarySurface() override;
  std::unique_ptr<Clipper> CreateClipper() override;
  std::unique_ptr<Surface> CreateSurface(std::int32_t width, std::int32_t height) override;
  std::unique_ptr<Surface> CreateSurfaceFor(std::int32_t width, std::int32_t height,
                                            const std::shared_ptr<std::uint8_t[]>& pixels, std::int64_t size) override;
};

// A state as the display set-up leaves it on a display of `bitsPerPixel`:
// a fake driver and primary surface, the screen size and depth.
void SetUpFakeDisplay(ViewerState& state, std::uint32_t bitsPerPixel = 32);
FakeDisplayDriver& DriverOf(ViewerState& state);
FakePrimarySurface& PrimaryOf(ViewerState& state);

}  // namespace noxa::test
