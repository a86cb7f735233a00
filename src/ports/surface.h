#pragma once
// Offscreen surfaces as the core sees them: pictures in the display's pixel
// format that are filled through a lock and blitted to the screen. The
// display port makes them; display/memory_surface.h is the one kind there is.

#include <cstdint>

namespace noxa {

// What a lock hands out: the first byte, the distance between rows in bytes
// (at least a row, often more) and the number of rows.
struct SurfaceLock {
  std::uint8_t* bits = nullptr;
  std::int32_t pitch = 0;
  std::int32_t height = 0;
};

class Surface {
 public:
  virtual ~Surface() = default;
  // Locks the whole surface; on failure returns false and leaves `lock` as it was.
  virtual bool Lock(SurfaceLock& lock) = 0;
  virtual void Unlock() = 0;
  // Makes every byte zero (black). False when the surface cannot be locked.
  virtual bool Clear() = 0;
  // True when the surface shows black without its bytes being looked at:
  // new or cleared, and not locked since. A blit then fills black instead.
  virtual bool IsClear() const = 0;
  virtual bool IsLost() const = 0;
  virtual void Restore() = 0;
  virtual std::int32_t Width() const = 0;
  virtual std::int32_t Height() const = 0;
};

}  // namespace noxa
