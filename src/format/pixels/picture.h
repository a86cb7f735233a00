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

#include "format/pixels/pixel_format.h"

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

// Makes `picture` a width x height picture of `format` whose bytes are
// allocated and left unset, for a caller that writes every one. A side of 0
// gives no bytes. TooLarge for a negative side or more than kMaxFramePixels
// pixels, OutOfMemory when the allocation fails; `picture` is then left
// empty.
PictureRefusal AllocatePicture(Picture& picture, PixelFormat format, std::int32_t width, std::int32_t height);

// In an Rgba32 picture, every pixel of `colour` (SameStoredColour) becomes
// clear, keeping its colour. Pictures of other formats are left as they are.
void ClearColour(Picture& picture, TrueColour colour);

}  // namespace noxa
