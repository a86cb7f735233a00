/*
 * Keeps a surface's pixels in main memory at a 64-byte-aligned pitch, in its own buffer or over a
 * caller's shared buffer when those rows already sit at that pitch. Lock hands out the memory,
 * zeroed only when Clear had dropped it; Clear releases it. Both refuse while the surface is
 * locked or while locks are set to fail.
 */
#include "display/memory_surface.h"

#include <new>
#include <utility>

namespace noxa {

MemorySurface::MemorySurface(std::int32_t width, std::int32_t height, int bytesPerPixel)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      bytesPerPixel_(bytesPerPixel),
      pitch_(static_cast<std::int32_t>(PitchFor(width_, bytesPerPixel))),
      pixels_(new std::uint8_t[Bytes()]) {}

std::unique_ptr<MemorySurface> MemorySurface::For(std::int32_t width, std::int32_t height, int bytesPerPixel,
                                                  const std::shared_ptr<std::uint8_t[]>& pixels, std::int64_t size) {
  const std::int64_t row = std::int64_t(width) * bytesPerPixel;
  // Width 32 at 2 bytes gives row 64 and pitch 64, so the buffer is used when it holds 64 × height
  // bytes or more; width 30 gives row 60 and pitch 64, and a surface of its own.
  const bool fits = pixels && width > 0 && height > 0 && PitchFor(width, bytesPerPixel) == row && size >= row * height;
  if (!fits) return std::make_unique<MemorySurface>(width, height, bytesPerPixel);
  return std::unique_ptr<MemorySurface>(new MemorySurface(width, height, bytesPerPixel, pixels));
}

MemorySurface::MemorySurface(std::int32_t width, std::int32_t height, int bytesPerPixel,
                             std::shared_ptr<std::uint8_t[]> pixels)
    : width_(width),
      height_(height),
      bytesPerPixel_(bytesPerPixel),
      pitch_(static_cast<std::int32_t>(PitchFor(width, bytesPerPixel))),
      pixels_(std::move(pixels)),
      shared_(true) {}

std::int64_t MemorySurface::PitchFor(std::int32_t width, int bytesPerPixel) {
  // Rounds up to the next multiple of 64: 100 pixels at 3 bytes is 300 bytes, giving 320.
  return (std::int64_t(width) * bytesPerPixel + kPitchAlignment - 1) / kPitchAlignment * kPitchAlignment;
}

bool MemorySurface::Lock(SurfaceLock& lock) {
  if (failLocks_ || locked_) return false;
  if (!pixels_) {
    std::uint8_t* zeroed = new (std::nothrow) std::uint8_t[Bytes()]();
    if (!zeroed) return false;
    pixels_.reset(zeroed);
  }
  locked_ = true;
  filled_ = true;
  lock.bits = pixels_.get();
  lock.pitch = pitch_;
  lock.height = height_;
  return true;
}

void MemorySurface::Unlock() { locked_ = false; }

bool MemorySurface::Clear() {
  if (failLocks_ || locked_) return false;
  pixels_.reset();
  shared_ = false;
  return true;
}

}  // namespace noxa
