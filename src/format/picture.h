#pragma once
// The one picture type: pixels of one PixelFormat, rows from the top, each
// left to right, packed without gaps (width x height x BytesPerPixelOf
// bytes). Decoded frames, pictures read from files, thumbnails, sheets and
// what the clipboard and the page get are all Pictures; the format says the
// channel order, never a member's name.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "format/pixel_format.h"

namespace noxa {

// std::allocator, except that a new element is left as its memory held it:
// a decode writes every byte of a picture, and clearing a frame first would
// cost about as much as decoding it.
template <typename T>
struct UnsetAllocator : std::allocator<T> {
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <typename U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    if constexpr (sizeof...(Args) == 0) {
      ::new (static_cast<void*>(at)) U;
    } else {
      ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
  }
};

using PictureBytes = std::vector<std::uint8_t, UnsetAllocator<std::uint8_t>>;

struct Picture {
  PixelFormat format = PixelFormat::None;
  std::int32_t width = 0;
  std::int32_t height = 0;
  PictureBytes bytes;

  bool Empty() const { return width <= 0 || height <= 0; }
  std::size_t RowBytes() const {
    return static_cast<std::size_t>(width < 0 ? 0 : width) * static_cast<std::size_t>(BytesPerPixelOf(format));
  }
  std::span<std::uint8_t> Row(std::int32_t y) { return {bytes.data() + RowBytes() * y, RowBytes()}; }
  std::span<const std::uint8_t> Row(std::int32_t y) const { return {bytes.data() + RowBytes() * y, RowBytes()}; }
};

// Why a picture could not be had.
enum class PictureRefusal {
  None,
  TooLarge,     // a negative side, or more than kMaxFramePixels pixels (FrameSizeAllowed)
  OutOfMemory,  // the allocation failed
};

}  // namespace noxa
