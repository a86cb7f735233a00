// The viewer's peak memory with a 640 x 480 frame on show, against the
// frame's own buffer: the peak resident size (VmHWM) of this process once
// the application and its main window are up, then again after a frame set
// of 640 x 480 frames is opened and its first frame painted, and after 20
// steps; and what the viewer holds for it. Run with QT_QPA_PLATFORM=offscreen (the default here).

#include <QApplication>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/startup/frame_memory_reuse.h"
#include "bench/qt/shown_viewer.h"
#include "display/memory_surface.h"
#include "format/pixels/pixel_buffer.h"

namespace {

// A field of /proc/self/status in KiB, or -1.
long StatusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// Starts the peak over from the present resident size.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// What a surface holds of its own: nothing while it is known to be clear, or
// while it lies over the frame's pixel buffer.
double SurfaceKiB(const noxa::Surface* surface) {
  const auto* memory = dynamic_cast<const noxa::MemorySurface*>(surface);
  if (!memory || memory->IsClear() || memory->SharesMemory()) return 0;
  return double(memory->Pitch()) * memory->Height() / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  noxa::KeepFreedFrameMemory();  // as the program does
  QApplication application(argc, argv);
  constexpr int kWidth = 640, kHeight = 480;
  noxa::bench::ShownViewer viewer;
  // Made before the baseline: building the file is not the viewer's memory.
  viewer.WriteFrameSet(2, kWidth, kHeight);
  ResetPeak();
  if (!viewer.Show()) return 1;
  const long baseline = StatusKiB("VmHWM");
  if (!viewer.OpenFrameSet()) return 1;
  const long shown = StatusKiB("VmHWM");
  // Steps replace the pixel buffer and the image surface: nothing may pile up.
  for (int i = 0; i < 20; ++i) viewer.Next();
  const long stepped = StatusKiB("VmHWM");

  const noxa::ViewerState& state = viewer.State();
  const double frameKiB = double(noxa::FrameBytes(kWidth, kHeight, noxa::BytesPerPixel(state.bitsPerPixel))) / 1024;
  std::printf("peak, main window shown:       %6ld KiB\n", baseline);
  std::printf("peak, 640x480 frame shown:     %6ld KiB (+%ld KiB = %.2f frame buffers)\n", shown, shown - baseline,
              double(shown - baseline) / frameKiB);
  std::printf("peak after 20 Next:            %6ld KiB (+%ld KiB)\n", stepped, stepped - shown);
  std::printf("frame buffer at %2u bits:       %6.0f KiB\n", state.bitsPerPixel, frameKiB);
  std::printf("held: pixel buffer %.0f KiB, image surface %.0f KiB, background surface (%dx%d screen) %.0f KiB\n",
              frameKiB, SurfaceKiB(state.imageSurface.get()), state.screenWidth, state.screenHeight,
              SurfaceKiB(state.backgroundSurface.get()));
  return 0;
}
