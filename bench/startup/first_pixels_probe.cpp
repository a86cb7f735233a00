// Starts a viewer and measures, from outside it, the time until its picture
// is on the X server's screen: each time something is drawn on the screen the
// server says so (a damage report on the root window), and the screen is read
// back through shared memory until enough pixels of the marker colour are seen.
//   first_pixels_probe RRGGBB MIN_PIXELS TIMEOUT_MS -- COMMAND [ARG...]
// Prints the milliseconds from the start of COMMAND to the first read that
// shows the picture, or "timeout"; the viewer is then ended.
//
// The probe stays out of the viewer's way: reading a 3 MB screen over the X
// socket every couple of milliseconds kept the server busy for about half of
// the time, so that every request of the viewer waited behind a read, and a
// viewer that talks to the server often was slowed far more than one that
// talks little. Reading only after a drawing, through shared memory, costs
// the server a copy of the screen per drawing.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// The screen in a shared-memory image the server copies into.
class ScreenReader {
 public:
  explicit ScreenReader(Display* display) : display_(display) {
    const int screen = DefaultScreen(display);
    image_ = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap, nullptr,
                             &segment_, DisplayWidth(display, screen), DisplayHeight(display, screen));
    if (image_ == nullptr) return;
    segment_.shmid = shmget(IPC_PRIVATE, std::size_t(image_->bytes_per_line) * image_->height, IPC_CREAT | 0600);
    if (segment_.shmid < 0) return;
    segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    segment_.readOnly = False;
    attached_ = segment_.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display, &segment_);
    XSync(display, False);
    // Marked for removal now, so that it goes even if the probe is killed.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
  }
  ~ScreenReader() {
    if (attached_) XShmDetach(display_, &segment_);
    if (image_ != nullptr) XDestroyImage(image_);
    if (segment_.shmaddr != nullptr && segment_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment_.shmaddr);
  }
  bool Ready() const { return attached_ && image_->bits_per_pixel == 32; }

  // Whether the screen holds `wanted` pixels within a small distance of the
  // marker: 16-bit frames widen to 24 bits with a slightly different
  // rounding in each viewer. Counting stops at the row where enough are
  // seen, so the time measured ends as close to the read as it can.
  bool ShowsMarker(const Marker& marker, long wanted) {
    if (!XShmGetImage(display_, DefaultRootWindow(display_), image_, 0, 0, AllPlanes)) return false;
    const int rs = Shift(image_->red_mask), gs = Shift(image_->green_mask), bs = Shift(image_->blue_mask);
    long count = 0;
    for (int y = 0; y < image_->height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(image_->data + std::size_t(y) * image_->bytes_per_line);
      for (int x = 0; x < image_->width; ++x) {
        const std::uint32_t p = row[x];
        count += std::abs(int((p >> rs) & 0xff) - marker.red) <= 8 &&
                 std::abs(int((p >> gs) & 0xff) - marker.green) <= 8 &&
                 std::abs(int((p >> bs) & 0xff) - marker.blue) <= 8;
      }
      if (count >= wanted) return true;
    }
    return false;
  }

 private:
  Display* display_;
  XShmSegmentInfo segment_{};
  XImage* image_ = nullptr;
  bool attached_ = false;
};

// Waits up to `wait` for a damage report; true if one (or more) came. The
// damage is cleared before returning, so a drawing after the read that
// follows is reported again.
bool WaitForDrawing(Display* display, Damage damage, int damageEvent, Clock::duration wait) {
  bool drawn = false;
  const Clock::time_point until = Clock::now() + wait;
  while (!drawn) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      drawn |= event.type == damageEvent + XDamageNotify;
    }
    if (drawn) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) break;
    pollfd socket{ConnectionNumber(display), POLLIN, 0};
    poll(&socket, 1, int(std::min<long long>(left, 1000)));
  }
  if (drawn) XDamageSubtract(display, damage, None, None);
  return drawn;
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
  int damageEvent = 0, damageError = 0;
  if (!XShmQueryExtension(display) || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fputs("first_pixels_probe: the X server lacks shared memory or damage reports\n", stderr);
    return 1;
  }
  bool seen = false;
  double ms = 0;
  {
    ScreenReader screen(display);
    if (!screen.Ready()) {
      std::fputs("first_pixels_probe: cannot read the screen through shared memory as 32-bit pixels\n", stderr);
      return 1;
    }
    const Damage damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportNonEmpty);
    XSync(display, False);
    WaitForDrawing(display, damage, damageEvent, std::chrono::milliseconds(0));
    if (screen.ShowsMarker(marker, wanted)) {
      std::fputs("first_pixels_probe: the marker is on the screen before the start\n", stderr);
      return 1;
    }
    const Clock::time_point start = Clock::now();
    const pid_t child = Start(argv + 5);
    while (!seen && Clock::now() - start < timeout) {
      // A read now and then without a report too, in case a drawing was not
      // reported.
      WaitForDrawing(display, damage, damageEvent,
                     std::min<Clock::duration>(std::chrono::milliseconds(50), start + timeout - Clock::now()));
      seen = screen.ShowsMarker(marker, wanted);
    }
    ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    Stop(child);
    XDamageDestroy(display, damage);
  }
  XCloseDisplay(display);
  if (!seen) {
    std::puts("timeout");
    return 1;
  }
  std::printf("%.1f\n", ms);
  return 0;
}
