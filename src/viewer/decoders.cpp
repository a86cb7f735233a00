#include "viewer/decoders.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "viewer/pixel_format.h"

namespace noxa {
namespace {

// An output pixel packed as its bytes in memory order, lowest first.
template <int Bytes>
inline std::uint32_t PackWord(std::uint16_t word) {
  if constexpr (Bytes == 2) {
    return word;
  } else {
    const Bgr c = WordToBgr(word);
    return std::uint32_t(c.blue) | (std::uint32_t(c.green) << 8) | (std::uint32_t(c.red) << 16);
  }
}

template <int Bytes>
inline std::uint32_t PackBgr(Bgr c) {
  if constexpr (Bytes == 2) {
    return BgrTo565(c);
  } else {
    return std::uint32_t(c.blue) | (std::uint32_t(c.green) << 8) | (std::uint32_t(c.red) << 16);
  }
}

// Every 5-6-5 word at 24 bits, packed as PackWord<3> packs it. Looking a
// pixel up costs about half of working it out, and raw 24-bit frames are
// what the TGA export decodes.
const std::uint32_t* WordTo24Table() {
  static const std::unique_ptr<std::uint32_t[]> table = [] {
    auto words = std::make_unique<std::uint32_t[]>(65536);
    for (std::uint32_t w = 0; w < 65536; ++w) words[w] = PackWord<3>(static_cast<std::uint16_t>(w));
    return words;
  }();
  return table.get();
}

template <int Bytes>
inline void Store(std::uint8_t* out, std::uint32_t pixel) {
  out[0] = static_cast<std::uint8_t>(pixel);
  out[1] = static_cast<std::uint8_t>(pixel >> 8);
  if constexpr (Bytes >= 3) out[2] = static_cast<std::uint8_t>(pixel >> 16);
  if constexpr (Bytes == 4) out[3] = 0;
}

// The part of the caller's buffer that this frame fills.
template <int Bytes>
class Output {
 public:
  Output(std::span<std::uint8_t> out, std::int64_t pixels)
      : next_(out.data()),
        end_(out.data() + std::min<std::int64_t>(pixels, std::int64_t(out.size() / Bytes)) * Bytes) {}

  bool Full() const { return next_ == end_; }
  std::size_t Room() const { return std::size_t(end_ - next_) / Bytes; }

  void Repeat(std::uint32_t pixel, std::size_t count) {
    count = std::min(count, Room());
    std::uint8_t* out = next_;
    for (std::size_t i = 0; i < count; ++i, out += Bytes) Store<Bytes>(out, pixel);
    next_ = out;
  }

  // Converts up to `count` pixel words from the stream; false when the
  // stream ends first.
  bool CopyWords(FileStream& file, std::size_t count) {
    count = std::min(count, Room());
    while (count > 0) {
      if (file.Buffered() < 2) {
        std::uint16_t word;
        if (!file.ReadWord(word)) return false;
        Store<Bytes>(next_, PackWord<Bytes>(word));
        next_ += Bytes;
        --count;
        continue;
      }
      const std::size_t run = std::min(count, file.Buffered() / 2);
      const std::uint8_t* in = file.Cursor();
      if constexpr (Bytes == 2) {
        std::memcpy(next_, in, run * 2);
      } else if constexpr (Bytes == 3) {
        // One 4-byte store per pixel, its spare byte overwritten by the next
        // pixel; the run's last pixel is stored alone so nothing lands past it.
        const std::uint32_t* table = WordTo24Table();
        std::uint8_t* out = next_;
        for (std::size_t i = 0; i + 1 < run; ++i, out += 3) {
          std::memcpy(out, &table[in[2 * i] | (in[2 * i + 1] << 8)], 4);
        }
        Store<3>(out, table[in[2 * run - 2] | (in[2 * run - 1] << 8)]);
      } else {
        std::uint8_t* out = next_;
        for (std::size_t i = 0; i < run; ++i, out += Bytes) {
          Store<Bytes>(out, PackWord<Bytes>(static_cast<std::uint16_t>(in[2 * i] | (in[2 * i + 1] << 8))));
        }
      }
      file.Skip(run * 2);
      next_ += run * Bytes;
      count -= run;
    }
    return true;
  }

 private:
  std::uint8_t* next_;
  std::uint8_t* const end_;
};

template <int Bytes>
void Decode16(FileStream& file, std::int64_t pixels, int compressed, std::span<std::uint8_t> buffer) {
  Output<Bytes> out(buffer, pixels);
  if (!compressed) {
    out.CopyWords(file, out.Room());
    return;
  }
  while (!out.Full()) {
    std::uint16_t code;
    if (!file.ReadWord(code)) return;
    const std::int16_t k = static_cast<std::int16_t>(code);
    if (k >= 0) {
      std::uint16_t word;
      if (!file.ReadWord(word)) return;
      out.Repeat(PackWord<Bytes>(word), std::size_t(k));
    } else if (k != INT16_MIN) {  // 0x8000 is a code word with nothing after it
      if (!out.CopyWords(file, std::size_t(-int(k)))) return;
    }
  }
}

template <int Bytes>
void Decode8(FileStream& file, std::int64_t pixels, const Palette& palette, std::span<std::uint8_t> buffer) {
  std::uint32_t colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = PackBgr<Bytes>(PaletteEntryToBgr(palette, std::uint8_t(i)));
  Output<Bytes> out(buffer, pixels);
  while (!out.Full()) {
    std::uint8_t count, index;
    if (file.Buffered() >= 2) {
      count = file.Cursor()[0];
      index = file.Cursor()[1];
      file.Skip(2);
    } else if (!file.ReadByte(count) || !file.ReadByte(index)) {
      return;
    }
    out.Repeat(colours[index], count);
  }
}

// Pixels in a width x height frame, or -1 for a negative dimension.
std::int64_t PixelCount(std::int32_t width, std::int32_t height) {
  if (width < 0 || height < 0) return -1;
  return std::int64_t(width) * height;
}

}  // namespace

void DecodeFrame16(FileStream& file, std::int32_t width, std::int32_t height, int depth, int compressed,
                   std::span<std::uint8_t> out) {
  const std::int64_t pixels = PixelCount(width, height);
  if (pixels <= 0) return;
  switch (depth) {
    case 16: return Decode16<2>(file, pixels, compressed, out);
    case 24: return Decode16<3>(file, pixels, compressed, out);
    case 32: return Decode16<4>(file, pixels, compressed, out);
    default: return;
  }
}

void DecodeFrame8(FileStream& file, std::int32_t width, std::int32_t height, int depth, const Palette& palette,
                  std::span<std::uint8_t> out) {
  const std::int64_t pixels = PixelCount(width, height);
  if (pixels <= 0) return;
  switch (depth) {
    case 16: return Decode8<2>(file, pixels, palette, out);
    case 24: return Decode8<3>(file, pixels, palette, out);
    case 32: return Decode8<4>(file, pixels, palette, out);
    default: return;
  }
}

}  // namespace noxa
