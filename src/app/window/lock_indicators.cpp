/*
 * Reads the Caps, Num and Scroll Lock states from the X server that Qt's xcb platform is connected
 * to, each empty when unknown; without X11 support every state is empty.
 */
#include "app/window/lock_indicators.h"

#include <QGuiApplication>

#ifdef NOXA_HAVE_X11
#include <QtGui/qguiapplication_platform.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace noxa::shell {

#ifdef NOXA_HAVE_X11
namespace {

// Empty when the server had no atom of that name (XInternAtom with True gives None) or when the
// query fails.
std::optional<bool> NamedIndicator(Display* display, Atom name) {
  if (name == None) return std::nullopt;
  Bool on = False;
  if (!XkbGetNamedIndicator(display, name, nullptr, &on, nullptr, nullptr)) return std::nullopt;
  return on == True;
}

Display* QtDisplay() {
  auto* app = qGuiApp;
  // Only the xcb platform has an X display; Wayland and others give null, and so all states stay
  // empty.
  if (app == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->display() : nullptr;
}

}  // namespace

LockStates ReadLockStates() {
  Display* display = QtDisplay();
  if (display == nullptr) return {};
  // The indicator names are looked up once: the state is polled often.
  static const Atom caps = XInternAtom(display, "Caps Lock", True);
  static const Atom num = XInternAtom(display, "Num Lock", True);
  static const Atom scroll = XInternAtom(display, "Scroll Lock", True);
  return {NamedIndicator(display, caps), NamedIndicator(display, num), NamedIndicator(display, scroll)};
}

#else

LockStates ReadLockStates() { return {}; }

#endif

}  // namespace noxa::shell
