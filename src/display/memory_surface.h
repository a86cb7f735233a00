#pragma once
// The offscreen surface of the display layer: a picture in main memory.

#include <cstdint>
#include <memory>

#include "ports/surface.h"

namespace noxa {

// A surface in main memory. Rows are rounded up to a multiple of 64 bytes, so
// the pitch is usually larger than the row, as on real display hardware. A
// new surface shows black until its first lock, and that lock hands out its
// memory as it is, for the locker to fill: every surface the viewer makes is
// cleared or has its frame uploaded right after, and clearing a frame-sized
// surface first would cost as much as the upload. A new surface whose lock
// fails therefore shows black, never what its memory held.
//
// A cleared surface gives its memory back and holds none until it is locked
// again, when it gets zeroed memory: the screen-sized black background, which
// is never written after it is cleared, then costs nothing.
//
// A frame's surface can be laid over the frame's pixel buffer when its pitch
// is the row itself: the buffer's rows are then the surface's, and showing a
// new frame copies nothing.
class MemorySurface : public Surface {
 public:
  static constexpr std::int32_t kPitchAlignment = 64;

  // width and height must be 0 or more; bytesPerPixel is 2, 3 or 4.
  MemorySurface(std::int32_t width, std::int32_t height, int bytesPerPixel);

  // A surface over the `size` bytes at `pixels`, rows back to back, which it
  // keeps alive; a surface of its own memory when those rows are not at the
  // surface's pitch or the bytes are too few.
  static std::unique_ptr<MemorySurface> For(std::int32_t width, std::int32_t height, int bytesPerPixel,
                                            const std::shared_ptr<std::uint8_t[]>& pixels, std::int64_t size);

  // The pitch of a surface `width` pixels wide: its row rounded up.
  static std::int64_t PitchFor(std::int32_t width, int bytesPerPixel);

  bool Lock(SurfaceLock& lock) override;
  void Unlock() override;
  bool Clear() override;
  bool IsClear() const override { return !pixels_ || !filled_; }
  bool IsLost() const override { return lost_; }
  // A lost surface's contents are undefined until it is filled again; a
  // restore keeps the memory but marks it usable. A surface that shares
  // another's memory (For) belongs on a display whose surfaces are never lost.
  void Restore() override { lost_ = false; }
  std::int32_t Width() const override { return width_; }
  std::int32_t Height() const override { return height_; }

  int BytesPerPixel() const { return bytesPerPixel_; }
  std::int32_t Pitch() const { return pitch_; }
  // A row's first byte; the surface must have been filled (not IsClear()).
  const std::uint8_t* Row(std::int32_t y) const { return pixels_.get() + std::size_t(y) * std::size_t(pitch_); }
  bool IsLocked() const { return locked_; }

  // True while the surface's memory is another's (For).
  bool SharesMemory() const { return shared_; }

  // For tests and for the platform: the display reclaimed the surface.
  void MarkLost() { lost_ = true; }
  // For tests: make every later lock fail.
  void FailLocks(bool fail) { failLocks_ = fail; }

 private:
  MemorySurface(std::int32_t width, std::int32_t height, int bytesPerPixel, std::shared_ptr<std::uint8_t[]> pixels);
  std::size_t Bytes() const { return std::size_t(pitch_) * std::size_t(height_); }

  std::int32_t width_;
  std::int32_t height_;
  int bytesPerPixel_;
  std::int32_t pitch_;
  std::shared_ptr<std::uint8_t[]> pixels_;
  bool shared_ = false;
  bool filled_ = false;  // locked at least once since it was made
  bool locked_ = false;
  bool lost_ = false;
  bool failLocks_ = false;
};

}  // namespace noxa
