#include "encoders/indexed_frame.h"

#include <libimagequant.h>

#include <array>
#include <memory>

namespace noxa::tool {
namespace {

constexpr int kMaxColours = 256;

// Colours seen so far and their indices: open addressing in twice as many
// slots as colours can be, so a probe ends soon. One lookup a pixel, and
// none while a row repeats its colour.
class ColourIndex {
 public:
  ColourIndex() { keys_.fill(0); }

  // The colour's index, given it on first sight; -1 once there would be more
  // than 256. Fully transparent pixels share one entry of their own.
  int IndexOf(QRgb colour) {
    const bool clear = qAlpha(colour) == 0;
    const std::uint32_t key = clear ? kClear : (colour & 0xffffff) | kUsed;
    std::size_t slot = (key * 2654435761u) >> 23;  // 9 bits: 512 slots
    while (keys_[slot] != 0) {
      if (keys_[slot] == key) return indices_[slot];
      slot = (slot + 1) & (keys_.size() - 1);
    }
    if (colours_.size() == kMaxColours) return -1;
    keys_[slot] = key;
    indices_[slot] = std::uint8_t(colours_.size());
    if (clear) clearIndex_ = int(colours_.size());
    colours_.push_back(qRgb(qRed(colour), qGreen(colour), qBlue(colour)));
    return indices_[slot];
  }

  std::vector<QRgb>& Colours() { return colours_; }
  int ClearIndex() const { return clearIndex_; }  // -1 when no pixel is fully transparent

 private:
  static constexpr std::uint32_t kUsed = 1u << 24;  // sets a used slot apart from an empty one (0)
  static constexpr std::uint32_t kClear = 1u << 25;
  int clearIndex_ = -1;
  std::array<std::uint32_t, 512> keys_;
  std::array<std::uint8_t, 512> indices_{};
  std::vector<QRgb> colours_;
};

bool IndexExactly(const QImage& frame, IndexedFrame& out) {
  ColourIndex index;
  std::uint8_t* to = out.indices.data();
  for (int y = 0; y < frame.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
    QRgb last = ~row[0];
    int lastIndex = 0;
    for (int x = 0; x < frame.width(); ++x) {
      if (row[x] != last) {
        last = row[x];
        lastIndex = index.IndexOf(last);
        if (lastIndex < 0) return false;
      }
      *to++ = std::uint8_t(lastIndex);
    }
  }
  out.colours = std::move(index.Colours());
  out.transparentIndex = index.ClearIndex();
  return true;
}

template <typename T, void (*Free)(T*)>
struct Freed {
  void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using LiqPointer = std::unique_ptr<T, Freed<T, Free>>;

// 255 colours, so that one entry is left for the canvas around the frame.
bool IndexReduced(const QImage& frame, bool dither, IndexedFrame& out) {
  const QImage rgba = frame.convertToFormat(QImage::Format_RGBA8888);
  const LiqPointer<liq_attr, liq_attr_destroy> attributes(liq_attr_create());
  if (!attributes || liq_set_max_colors(attributes.get(), kMaxColours - 1) != LIQ_OK) return false;
  std::vector<void*> rows(std::size_t(rgba.height()));
  for (int y = 0; y < rgba.height(); ++y) rows[std::size_t(y)] = const_cast<uchar*>(rgba.constScanLine(y));
  const LiqPointer<liq_image, liq_image_destroy> image(
      liq_image_create_rgba_rows(attributes.get(), rows.data(), rgba.width(), rgba.height(), 0));
  liq_result* quantized = nullptr;
  if (!image || liq_image_quantize(image.get(), attributes.get(), &quantized) != LIQ_OK) return false;
  const LiqPointer<liq_result, liq_result_destroy> result(quantized);
  liq_set_dithering_level(result.get(), dither ? 1.0f : 0.0f);
  if (liq_write_remapped_image(result.get(), image.get(), out.indices.data(), out.indices.size()) != LIQ_OK) {
    return false;
  }
  const liq_palette* palette = liq_get_palette(result.get());
  for (unsigned i = 0; i < palette->count; ++i) {
    out.colours.push_back(qRgb(palette->entries[i].r, palette->entries[i].g, palette->entries[i].b));
    if (palette->entries[i].a == 0) out.transparentIndex = int(i);
  }
  out.reduced = true;
  return true;
}

}  // namespace

IndexedFrame IndexFrame(const QImage& frame, bool dither) {
  IndexedFrame out;
  if (frame.isNull()) {
    out.width = out.height = 1;
    out.indices = {0};
    out.colours = {0};
    out.transparentIndex = 0;
    return out;
  }
  out.width = frame.width();
  out.height = frame.height();
  out.indices.resize(std::size_t(out.width) * std::size_t(out.height));
  if (!IndexExactly(frame, out) && !IndexReduced(frame, dither, out)) return {};
  if (out.transparentIndex < 0 && out.colours.size() < kMaxColours) {
    out.transparentIndex = int(out.colours.size());
    out.colours.push_back(0);
  }
  return out;
}

}  // namespace noxa::tool
