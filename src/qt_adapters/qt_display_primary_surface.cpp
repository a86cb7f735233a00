#include "qt_adapters/qt_display_primary_surface.h"

#include <QImage>
#include <QPainter>

#include <limits>

#include "ports/surface.h"

namespace noxa {
namespace {

// The pixel layouts of the decoded frames: 5-6-5 words low byte first;
// blue, green, red; blue, green, red, 0.
QImage::Format FormatForBytesPerPixel(int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 2: return QImage::Format_RGB16;
    case 3: return QImage::Format_BGR888;
    case 4: return QImage::Format_RGB32;
    default: return QImage::Format_Invalid;
  }
}

bool SourceFits(const Rect& source, const Surface& surface) {
  return source.left >= 0 && source.top >= 0 && source.left < source.right && source.top < source.bottom &&
         source.right <= surface.Width() && source.bottom <= surface.Height();
}

// A destination side must be positive and fit a widget coordinate.
bool SizeFits(std::int32_t from, std::int32_t to) {
  const std::int64_t size = std::int64_t(to) - from;
  return size > 0 && size <= std::numeric_limits<int>::max();
}

QRect ToQRect(QPoint topLeft, const Rect& rect) {
  return QRect(topLeft, QSize(rect.right - rect.left, rect.bottom - rect.top));
}

}  // namespace

QtPrimarySurface::QtPrimarySurface(QWidget& view, int bytesPerPixel) : view_(&view), bytesPerPixel_(bytesPerPixel) {}

bool QtPrimarySurface::SetClipper(Clipper&) { return true; }

bool QtPrimarySurface::Blit(const Rect& destination, Surface& surface, const Rect& source) {
  const QImage::Format format = FormatForBytesPerPixel(bytesPerPixel_);
  if (!painter_ || !view_ || format == QImage::Format_Invalid || surface.IsLost()) return false;
  if (!SourceFits(source, surface)) return false;
  if (!SizeFits(destination.left, destination.right) || !SizeFits(destination.top, destination.bottom)) return false;
  const QPoint topLeft = view_->mapFromGlobal(QPoint(destination.left, destination.top));
  if (surface.IsClear()) {
    // All zero bytes are black in every format; no need to read them.
    painter_->fillRect(ToQRect(topLeft, destination), Qt::black);
    return true;
  }
  SurfaceLock lock;
  if (!surface.Lock(lock)) return false;
  bool drawn = false;
  if (lock.height >= surface.Height() && std::int64_t(lock.pitch) >= std::int64_t(surface.Width()) * bytesPerPixel_) {
    // Wraps the locked pixels without copying them.
    const QImage image(static_cast<const uchar*>(lock.bits), surface.Width(), surface.Height(), lock.pitch, format);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_->drawImage(ToQRect(topLeft, destination), image, ToQRect(QPoint(source.left, source.top), source));
    drawn = true;
  }
  surface.Unlock();
  return drawn;
}

QtPrimarySurface::PaintScope::PaintScope(PrimarySurface* surface, QPainter& painter)
    : surface_(dynamic_cast<QtPrimarySurface*>(surface)) {
  if (surface_) surface_->painter_ = &painter;
}

QtPrimarySurface::PaintScope::~PaintScope() {
  if (surface_) surface_->painter_ = nullptr;
}

}  // namespace noxa
