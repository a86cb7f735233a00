#pragma once
// The viewer as the fuzz targets drive it: the tests' fake display and user
// interface, and any bytes written to a file of a folder of the process's own
// and opened through the viewer's Open, as a user would open them. What an
// input writes is removed before the next one, never rewritten in place: the
// file system flushes a file that is truncated and written again, which would
// make every input wait for the disk.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/fakes.h"
#include "support/fixtures.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_state.h"

namespace noxa::fuzz {

// A 30-byte file can claim 32767 frames of 4096 x 4096 pixels. Frames above
// this size get no image surface (the Open or the frame command then shows
// its surface message), so that no input spends its time clearing memory;
// those below it are decoded, uploaded and exported in full.
inline constexpr std::int64_t kMaxFuzzPixels = 128 * 128;

inline bool Small(std::int32_t width, std::int32_t height) {
  return width >= 0 && height >= 0 && std::int64_t(width) * height <= kMaxFuzzPixels;
}

class BoundedDisplay : public test::FakeDisplayDriver {
 public:
  using FakeDisplayDriver::FakeDisplayDriver;
  std::unique_ptr<Surface> CreateSurface(std::int32_t width, std::int32_t height) override {
    if (!Small(width, height)) return nullptr;
    return FakeDisplayDriver::CreateSurface(width, height);
  }
};

// The process's folder, emptied for each input by WriteInput.
inline const test::TempFolder& Folder() {
  static const test::TempFolder folder;
  return folder;
}

inline std::string PathOf(const std::string& name) { return (Folder().Path() / name).string(); }

// Empties the folder and writes the input as "input.bin"; returns its path.
inline std::string WriteInput(const std::uint8_t* data, std::size_t size) {
  for (const auto& entry : std::filesystem::directory_iterator(Folder().Path())) {
    std::filesystem::remove_all(entry.path());
  }
  return Folder().Write("input.bin", test::Bytes(data, data + size));
}

class FuzzViewer {
 public:
  static constexpr std::int32_t kScreenWidth = 64;
  static constexpr std::int32_t kScreenHeight = 48;

  // A small screen: Open makes and clears a screen-sized background first.
  explicit FuzzViewer(std::uint32_t bitsPerPixel) {
    test::SetUpFakeDisplay(state, bitsPerPixel);
    state.directDraw = std::make_unique<BoundedDisplay>(bitsPerPixel, kScreenWidth, kScreenHeight);
    state.screenWidth = kScreenWidth;
    state.screenHeight = kScreenHeight;
  }

  // Opens the file at `path` through the open dialog.
  void Open(const std::string& path) {
    ui.openAnswers.push_back(test::ChooseFile(path));
    OnFileOpen(state, ui);
  }

  ViewerState state;
  test::FakeUserInterface ui;
};

}  // namespace noxa::fuzz
