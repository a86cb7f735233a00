// Starts a viewer and measures, from outside it, the time until its picture
// is on the X server's screen: the root window is read back every couple of
// milliseconds until enough pixels of the marker colour are seen.
//   first_pixels_probe RRGGBB MIN_PIXELS TIMEOUT_MS -- COMMAND [ARG...]
// Prints the milliseconds from the start of COMMAND to the first read that
// shows the picture, or "timeout"; the viewer is then ended.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

struct Marker {
  int red, green, blue;
};

int Shift(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) mask >>= 1, ++shift;
  return shift;
}

// Pixels within a small distance of the marker: 16-bit frames widen to
// 24 bits with a slightly different rounding in each viewer. The screen is
// read as 32-bit pixels (the Xvfb the script starts is 24 bits deep).
long CountMarker(Display* display, Window root, int width, int height, const Marker& marker) {
  XImage* image = XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  long count = 0;
  if (image->bits_per_pixel == 32) {
    const int rs = Shift(image->red_mask), gs = Shift(image->green_mask), bs = Shift(image->blue_mask);
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + std::size_t(y) * image->bytes_per_line);
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = row[x];
        count += std::abs(int((p >> rs) & 0xff) - marker.red) <= 8 &&
                 std::abs(int((p >> gs) & 0xff) - marker.green) <= 8 &&
                 std::abs(int((p >> bs) & 0xff) - marker.blue) <= 8;
      }
    }
  }
  XDestroyImage(image);
  return count;
}

pid_t Start(char** command) {
  const pid_t child = fork();
  if (child == 0) {
    execvp(command[0], command);
    _exit(127);
  }
  return child;
}

void Stop(pid_t child) {
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || std::strcmp(argv[4], "--") != 0) {
    std::fputs("usage: first_pixels_probe RRGGBB MIN_PIXELS TIMEOUT_MS -- COMMAND [ARG...]\n", stderr);
    return 2;
  }
  const unsigned long colour = std::strtoul(argv[1], nullptr, 16);
  const Marker marker{int(colour >> 16) & 0xff, int(colour >> 8) & 0xff, int(colour) & 0xff};
  const long wanted = std::atol(argv[2]);
  const auto timeout = std::chrono::milliseconds(std::atol(argv[3]));
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("first_pixels_probe: no X display\n", stderr);
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  const int width = DisplayWidth(display, DefaultScreen(display));
  const int height = DisplayHeight(display, DefaultScreen(display));
  if (CountMarker(display, root, width, height, marker) >= wanted) {
    std::fputs("first_pixels_probe: the marker is on the screen before the start\n", stderr);
    return 1;
  }
  const Clock::time_point start = Clock::now();
  const pid_t child = Start(argv + 5);
  bool seen = false;
  while (!seen && Clock::now() - start < timeout) {
    seen = CountMarker(display, root, width, height, marker) >= wanted;
    if (!seen) usleep(2000);
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  Stop(child);
  XCloseDisplay(display);
  if (!seen) {
    std::puts("timeout");
    return 1;
  }
  std::printf("%.1f\n", ms);
  return 0;
}
