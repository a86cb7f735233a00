#include "display/memory_surface.h"

#include <new>

namespace noxa {

MemorySurface::MemorySurface(std::int32_t width, std::int32_t height, int bytesPerPixel)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      bytesPerPixel_(bytesPerPixel),
      pitch_(static_cast<std::int32_t>(PitchFor(width_, bytesPerPixel))),
      pixels_(new std::uint8_t[Bytes()]) {}

std::int64_t MemorySurface::PitchFor(std::int32_t width, int bytesPerPixel) {
  return (std::int64_t(width) * bytesPerPixel + kPitchAlignment - 1) / kPitchAlignment * kPitchAlignment;
}

bool MemorySurface::Lock(SurfaceLock& lock) {
  if (failLocks_ || locked_) return false;
  if (!pixels_) {
    pixels_.reset(new (std::nothrow) std::uint8_t[Bytes()]());
    if (!pixels_) return false;
  }
  locked_ = true;
  lock.bits = pixels_.get();
  lock.pitch = pitch_;
  lock.height = height_;
  return true;
}

void MemorySurface::Unlock() { locked_ = false; }

bool MemorySurface::Clear() {
  if (failLocks_ || locked_) return false;
  pixels_.reset();
  return true;
}

}  // namespace noxa
