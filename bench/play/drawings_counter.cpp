// Counts how often a window is drawn on, from outside it, for a time: the
// X server reports each drawing (a damage report on the window), and every
// report is acknowledged at once, so each drawing that reaches the server
// after the last one was counted is counted once.
//   drawings_counter WINDOW_ID SECONDS
// Prints the drawings per second. A player that shows each frame with one
// drawing shows this many frames a second.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: drawings_counter WINDOW_ID SECONDS\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const double seconds = std::atof(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  int damageEvent = 0, damageError = 0;
  if (display == nullptr || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "drawings_counter: no X display with the DAMAGE extension\n");
    return 1;
  }
  const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
  XSync(display, False);

  using Clock = std::chrono::steady_clock;
  const Clock::time_point end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  long drawings = 0;
  while (Clock::now() < end) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != damageEvent + XDamageNotify) continue;
      ++drawings;
      XDamageSubtract(display, damage, None, None);
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left > 0) poll(&connection, 1, int(left));
  }
  XDamageDestroy(display, damage);
  XCloseDisplay(display);
  std::printf("%.1f\n", double(drawings) / seconds);
  return 0;
}
