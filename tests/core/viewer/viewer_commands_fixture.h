#pragma once
// A viewer on a fake display and a fake user interface, with files written to
// a temporary folder and opened through the fake open dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "display/memory_surface.h"
#include "support/fakes.h"
#include "support/fixtures.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_state.h"

namespace noxa::test {

// A display whose surfaces can be made to refuse every lock.
class LockingDriver : public FakeDisplayDriver {
 public:
  using FakeDisplayDriver::FakeDisplayDriver;
  bool failLocks = false;
  std::unique_ptr<Surface> CreateSurface(std::int32_t width, std::int32_t height) override {
    return Locking(FakeDisplayDriver::CreateSurface(width, height));
  }
  std::unique_ptr<Surface> CreateSurfaceFor(std::int32_t width, std::int32_t height,
                                            const std::shared_ptr<std::uint8_t[]>& pixels, std::int64_t size) override {
    return Locking(FakeDisplayDriver::CreateSurfaceFor(width, height, pixels, size));
  }

 private:
  std::unique_ptr<Surface> Locking(std::unique_ptr<Surface> surface) const {
    if (surface && failLocks) static_cast<MemorySurface&>(*surface).FailLocks(true);
    return surface;
  }
};

// The fields a paint reads, as it would see them.
struct PaintView {
  int fileOpen = 0;
  bool image = false;
  int width = 0, height = 0, numFrames = 0, currentFrame = 0;
  friend bool operator==(const PaintView&, const PaintView&) = default;
  friend std::ostream& operator<<(std::ostream& out, const PaintView& v) {
    return out << "{fileOpen " << v.fileOpen << ", image " << v.image << ", " << v.width << "x" << v.height
               << ", frame " << v.currentFrame << " of " << v.numFrames << "}";
  }
};

inline PaintView PaintViewOf(const ViewerState& state) {
  return {state.fileOpen, state.imageSurface != nullptr, state.width,
          state.height,   state.frames.numFrames,        state.currentFrame};
}

class Viewer {
 public:
  explicit Viewer(std::uint32_t bitsPerPixel = 16) {
    SetUpFakeDisplay(state, bitsPerPixel);
    state.directDraw = std::make_unique<LockingDriver>(bitsPerPixel);
    state.fileInfoText = "No opend files!";
    state.ddrawInfoText = "Display info";
  }

  // Writes `bytes` as `name` and opens it through the open dialog.
  void Open(const std::string& name, const Bytes& bytes) { OpenPath(folder.Write(name, bytes)); }
  void OpenPath(const std::string& path) {
    ui.openAnswers.push_back(ChooseFile(path));
    OnFileOpen(state, ui);
  }

  LockingDriver& Driver() { return static_cast<LockingDriver&>(*state.directDraw); }
  MemorySurface& Image() { return static_cast<MemorySurface&>(*state.imageSurface); }

  // The image surface's rows, each cut to the picture's width.
  Bytes ImageBytes() {
    const MemorySurface& image = Image();
    const std::size_t row = std::size_t(image.Width()) * std::size_t(image.BytesPerPixel());
    Bytes out;
    for (std::int32_t y = 0; y < image.Height(); ++y) out.insert(out.end(), image.Row(y), image.Row(y) + row);
    return out;
  }

  // What a blit of the image surface shows, rows cut to the picture's width:
  // a surface that is known to be clear shows black.
  Bytes ShownBytes() {
    if (!Image().IsClear()) return ImageBytes();
    return Bytes(std::size_t(Image().Width()) * std::size_t(Image().BytesPerPixel()) * std::size_t(Image().Height()),
                 0);
  }

  // The display takes the image surface's memory back, as when another
  // program claims it: every byte it holds is overwritten, and both the
  // screen and the image surface report themselves lost.
  void LoseImageSurface() {
    SurfaceLock lock;
    if (Image().Lock(lock)) {
      std::fill_n(lock.bits, std::size_t(lock.pitch) * std::size_t(lock.height), std::uint8_t{0xA5});
      Image().Unlock();
    }
    Image().MarkLost();
    PrimaryOf(state).lost = true;
  }

  // Records what a paint would see each time a message box is open.
  std::vector<PaintView>& WatchPaints() {
    ui.whileMessageShown = [this](const UiEvent&) { paints.push_back(PaintViewOf(state)); };
    return paints;
  }

  // The kinds of the events since the last Clear, in order.
  std::vector<UiEvent::Kind> Kinds() const {
    std::vector<UiEvent::Kind> kinds;
    for (const UiEvent& e : ui.events) kinds.push_back(e.kind);
    return kinds;
  }

  TempFolder folder;
  ViewerState state;
  FakeUserInterface ui;
  std::vector<PaintView> paints;
};

using Kind = UiEvent::Kind;

// A frame one column past the frame limit of 2^27 pixels.
inline FrameRecipe HugeFrame() { return {0, 16385, 8192, {}}; }

}  // namespace noxa::test
