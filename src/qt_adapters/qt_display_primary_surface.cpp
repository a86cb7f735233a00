#include "qt_adapters/qt_display_primary_surface.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <cmath>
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

// A world transform under which the painter's units are device pixels,
// counted from the painter's origin (the view's corner) moved to the nearest
// whole device pixel: a scaled image then lands on whole device pixels.
QTransform DevicePixelTransform(const QPainter& painter) {
  const QTransform device = painter.deviceTransform();
  const QTransform beyondWorld = painter.worldTransform().inverted() * device;
  const QPointF corner = device.map(QPointF(0, 0));
  return QTransform::fromTranslate(std::round(corner.x()), std::round(corner.y())) * beyondWorld.inverted();
}

}  // namespace

QtPrimarySurface::QtPrimarySurface(QWidget& view, int bytesPerPixel) : view_(&view), bytesPerPixel_(bytesPerPixel) {}

bool QtPrimarySurface::SetClipper(Clipper&) { return true; }

bool QtPrimarySurface::CanBlit(const Rect& destination, Surface& surface, const Rect& source) const {
  const QImage::Format format = FormatForBytesPerPixel(bytesPerPixel_);
  if (!painter_ || !view_ || format == QImage::Format_Invalid || surface.IsLost()) return false;
  if (!SourceFits(source, surface)) return false;
  return SizeFits(destination.left, destination.right) && SizeFits(destination.top, destination.bottom);
}

QRect QtPrimarySurface::TargetOf(const Rect& destination) const {
  return ToQRect(view_->mapFromGlobal(QPoint(destination.left, destination.top)), destination);
}

bool QtPrimarySurface::Blit(const Rect& destination, Surface& surface, const Rect& source) {
  if (!CanBlit(destination, surface, source)) {
    if (painter_) DrawHeldBlack();
    return false;
  }
  const QRect target = TargetOf(destination);
  if (surface.IsClear()) {
    // All zero bytes are black in every format; no need to read them.
    DrawHeldBlack();
    heldBlack_ = target;
    return true;
  }
  SurfaceLock lock;
  if (!surface.Lock(lock)) {
    DrawHeldBlack();
    return false;
  }
  bool drawn = false;
  if (LockHoldsSurface(lock, surface)) {
    // Every format here is opaque: the frame covers its whole target.
    DrawHeldBlack(target);
    // Wraps the locked pixels without copying them.
    const QImage image(static_cast<const uchar*>(lock.bits), surface.Width(), surface.Height(), lock.pitch,
                       FormatForBytesPerPixel(bytesPerPixel_));
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_->drawImage(target, image, ToQRect(QPoint(source.left, source.top), source));
    if (bytesPerPixel_ == 4) MakeOpaque(target);
    drawn = true;
  } else {
    DrawHeldBlack();
  }
  surface.Unlock();
  return drawn;
}

// Qt copies a 32-bit RGB image's pixels as they are, fourth byte included,
// and the frames' fourth byte is 0: on a window that has an alpha channel
// (every window on Wayland) the frame would be a transparent hole. Black put
// under it makes it opaque and leaves its colours as they are; a window
// without an alpha channel (X) needs nothing and pays nothing.
void QtPrimarySurface::MakeOpaque(const QRect& target) {
  const QPaintDevice* device = painter_->paintEngine() ? painter_->paintEngine()->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return;
  if (!static_cast<const QImage*>(device)->hasAlphaChannel()) return;
  const QPainter::CompositionMode mode = painter_->compositionMode();
  painter_->setCompositionMode(QPainter::CompositionMode_DestinationOver);
  painter_->fillRect(target, Qt::black);
  painter_->setCompositionMode(mode);
}

void QtPrimarySurface::DrawHeldBlack(const QRect& coveredNext) {
  if (heldBlack_.isEmpty()) return;
  for (const QRect& part : QRegion(heldBlack_) - coveredNext) painter_->fillRect(part, Qt::black);
  heldBlack_ = QRect();
}

// The source is copied with an alpha channel, clear at the hidden pixels, and
// drawn over what the screen shows; nearest-neighbour sampling keeps the
// hidden pixels' edges sharp at every zoom.
bool QtPrimarySurface::BlitMasked(const Rect& destination, Surface& surface, const Rect& source,
                                  std::span<const std::uint8_t> hidden) {
  if (painter_) DrawHeldBlack();  // the frame is drawn over it
  if (!CanBlit(destination, surface, source)) return false;
  const QImage copy = MaskedCopy(surface, source, hidden);
  if (copy.isNull()) return false;
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter_->drawImage(TargetOf(destination), copy);
  return true;
}

QImage QtPrimarySurface::MaskedCopy(Surface& surface, const Rect& source, std::span<const std::uint8_t> hidden) const {
  if (hidden.size() < std::size_t(surface.Width()) * std::size_t(surface.Height())) return {};
  QImage copy;
  if (surface.IsClear()) {
    copy = QImage(source.right - source.left, source.bottom - source.top, QImage::Format_ARGB32);
    copy.fill(Qt::black);
  } else {
    SurfaceLock lock;
    if (!surface.Lock(lock)) return {};
    if (LockHoldsSurface(lock, surface)) {
      const QImage image(static_cast<const uchar*>(lock.bits), surface.Width(), surface.Height(), lock.pitch,
                         FormatForBytesPerPixel(bytesPerPixel_));
      copy = image.copy(ToQRect(QPoint(source.left, source.top), source)).convertToFormat(QImage::Format_ARGB32);
    }
    surface.Unlock();
    if (copy.isNull()) return {};
  }
  for (int y = 0; y < copy.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(copy.scanLine(y));
    const std::uint8_t* marks =
        hidden.data() + std::size_t(source.top + y) * std::size_t(surface.Width()) + std::size_t(source.left);
    for (int x = 0; x < copy.width(); ++x) {
      if (marks[x] != 0) row[x] = 0;
    }
  }
  return copy;
}

bool QtPrimarySurface::BlitDevicePixels(const Rect& destination, Surface& surface, const Rect& source,
                                        std::span<const std::uint8_t> hidden) {
  if (painter_) DrawHeldBlack();  // the frame is drawn over it
  if (!CanBlit(destination, surface, source)) return false;
  const QRect target = ToQRect(QPoint(destination.left, destination.top), destination);
  const QRect from = ToQRect(QPoint(source.left, source.top), source);
  painter_->save();
  painter_->setWorldTransform(DevicePixelTransform(*painter_));
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  bool drawn = false;
  if (!hidden.empty()) {
    const QImage copy = MaskedCopy(surface, source, hidden);
    if (!copy.isNull()) painter_->drawImage(target, copy);
    drawn = !copy.isNull();
  } else if (surface.IsClear()) {
    painter_->fillRect(target, Qt::black);
    drawn = true;
  } else {
    SurfaceLock lock;
    if (surface.Lock(lock)) {
      if (LockHoldsSurface(lock, surface)) {
        const QImage image(static_cast<const uchar*>(lock.bits), surface.Width(), surface.Height(), lock.pitch,
                           FormatForBytesPerPixel(bytesPerPixel_));
        painter_->drawImage(target, image, from);
        if (bytesPerPixel_ == 4) MakeOpaque(target);
        drawn = true;
      }
      surface.Unlock();
    }
  }
  painter_->restore();
  return drawn;
}

bool QtPrimarySurface::LockHoldsSurface(const SurfaceLock& lock, const Surface& surface) const {
  return lock.height >= surface.Height() && std::int64_t(lock.pitch) >= std::int64_t(surface.Width()) * bytesPerPixel_;
}

QtPrimarySurface::PaintScope::PaintScope(PrimarySurface* surface, QPainter& painter)
    : surface_(dynamic_cast<QtPrimarySurface*>(surface)) {
  if (surface_) surface_->painter_ = &painter;
}

QtPrimarySurface::PaintScope::~PaintScope() {
  if (!surface_) return;
  DrawHeldBlack();
  surface_->painter_ = nullptr;
}

void QtPrimarySurface::PaintScope::DrawHeldBlack() {
  if (surface_ && surface_->painter_) surface_->DrawHeldBlack();
}

}  // namespace noxa
