#include "app/startup/grey_colormap.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <vector>

#ifdef NOXA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace noxa::shell {

#ifdef NOXA_HAVE_XCB
namespace {

// The root of the screen that offers the visual, and the visual's cells.
bool FindVisual(xcb_connection_t* connection, unsigned long visual, xcb_window_t& root, int& cells) {
  for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem > 0; xcb_screen_next(&screens)) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem > 0; xcb_depth_next(&depths)) {
      for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0; xcb_visualtype_next(&visuals)) {
        if (visuals.data->visual_id != visual || visuals.data->_class != XCB_VISUAL_CLASS_GRAY_SCALE) continue;
        root = screens.data->root;
        cells = visuals.data->colormap_entries;
        return true;
      }
    }
  }
  return false;
}

}  // namespace
#endif

GreyColormap::GreyColormap(QApplication& application, unsigned long grayScaleVisual) {
#ifdef NOXA_HAVE_XCB
  const auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  xcb_window_t root = 0;
  int cells = 0;
  if (!connection || !FindVisual(connection, grayScaleVisual, root, cells) || cells < 2) return;
  // Every cell is the program's to write; cell i gets the i-th of `cells`
  // levels from black to white.
  const xcb_colormap_t colormap = xcb_generate_id(connection);
  xcb_create_colormap(connection, XCB_COLORMAP_ALLOC_ALL, colormap, root, xcb_visualid_t(grayScaleVisual));
  std::vector<xcb_coloritem_t> ramp(static_cast<std::size_t>(cells));
  for (int i = 0; i < cells; ++i) {
    const auto level = std::uint16_t(i * 65535 / (cells - 1));
    ramp[std::size_t(i)] = {
        std::uint32_t(i), level, level, level, XCB_COLOR_FLAG_RED | XCB_COLOR_FLAG_GREEN | XCB_COLOR_FLAG_BLUE, 0};
  }
  xcb_store_colors(connection, colormap, std::uint32_t(ramp.size()), ramp.data());
  xcb_flush(connection);
  connection_ = connection;
  colormap_ = colormap;
  application.installEventFilter(this);
#else
  (void)application;
  (void)grayScaleVisual;
#endif
}

GreyColormap::~GreyColormap() {
#ifdef NOXA_HAVE_XCB
  if (!connection_) return;
  auto* connection = static_cast<xcb_connection_t*>(connection_);
  xcb_free_colormap(connection, colormap_);
  xcb_flush(connection);
#endif
}

// A window shown takes the colormap, and it is installed: with no window
// manager to install a window's colormap, the screen shows it only so.
bool GreyColormap::eventFilter(QObject* watched, QEvent* event) {
#ifdef NOXA_HAVE_XCB
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->isWindow()) {
      auto* connection = static_cast<xcb_connection_t*>(connection_);
      const auto window = xcb_window_t(widget->winId());
      xcb_change_window_attributes(connection, window, XCB_CW_COLORMAP, &colormap_);
      xcb_install_colormap(connection, colormap_);
      xcb_flush(connection);
    }
  }
#else
  (void)watched;
  (void)event;
#endif
  return false;
}

}  // namespace noxa::shell
