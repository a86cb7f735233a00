#include "image_files/indexed_frame.h"

#include <libimagequant.h>

#include <array>
#include <memory>
#include <new>

#ifdef NOXA_OPENMP_REDUCTION
extern "C" void omp_set_num_threads(int count);  // libgomp's, which libimagequant runs on
#endif

namespace noxa::image_files {
namespace {

// libimagequant would spread a reduction over OpenMP threads that spin while
// they wait, which on a busy machine takes the time of the frames reduced
// side by side. Each reduction stays on the thread that asks for it: the
// count is that thread's own, so it is set on every thread that reduces.
// The bytes are the same either way.
void ReduceOnThisThreadOnly() {
#ifdef NOXA_OPENMP_REDUCTION
  omp_set_num_threads(1);
#endif
}

constexpr int kMaxColours = 256;

// Colours seen so far and their indices: open addressing in twice as many
// slots as colours can be, so a probe ends soon. One lookup a pixel, and
// none while a row repeats its colour.
class ColourIndex {
 public:
  ColourIndex() { keys_.fill(0); }

  // The colour's index, given it on first sight; -1 once there would be more
  // than 256. Clear pixels share one entry of their own, whose colour is the
  // first clear pixel's.
  int IndexOf(const std::uint8_t* pixel) {
    const bool clear = pixel[3] == 0;
    const std::uint32_t key = clear ? kClear : (std::uint32_t(pixel[0]) << 16 | pixel[1] << 8 | pixel[2]) | kUsed;
    std::size_t slot = (key * 2654435761u) >> 23;  // 9 bits: 512 slots
    while (keys_[slot] != 0) {
      if (keys_[slot] == key) return indices_[slot];
      slot = (slot + 1) & (keys_.size() - 1);
    }
    if (colours_.size() == kMaxColours) return -1;
    keys_[slot] = key;
    indices_[slot] = std::uint8_t(colours_.size());
    if (clear) clearIndex_ = int(colours_.size());
    colours_.push_back({pixel[0], pixel[1], pixel[2]});
    return indices_[slot];
  }

  std::vector<TrueColour>& Colours() { return colours_; }
  int ClearIndex() const { return clearIndex_; }  // -1 when no pixel is fully transparent

 private:
  static constexpr std::uint32_t kUsed = 1u << 24;  // sets a used slot apart from an empty one (0)
  static constexpr std::uint32_t kClear = 1u << 25;
  int clearIndex_ = -1;
  std::array<std::uint32_t, 512> keys_;
  std::array<std::uint8_t, 512> indices_{};
  std::vector<TrueColour> colours_;
};

std::uint32_t PixelWord(const std::uint8_t* pixel) {
  return std::uint32_t(pixel[0]) | pixel[1] << 8 | pixel[2] << 16 | std::uint32_t(pixel[3]) << 24;
}

bool IndexExactly(const Picture& frame, IndexedFrame& out) {
  ColourIndex index;
  std::uint8_t* to = out.indices.data();
  const std::size_t width = std::size_t(frame.width);
  for (std::size_t y = 0; y < std::size_t(frame.height); ++y) {
    const std::uint8_t* row = frame.bytes.data() + y * width * 4;
    std::uint32_t last = ~PixelWord(row);
    int lastIndex = 0;
    for (std::size_t x = 0; x < width; ++x) {
      if (PixelWord(row + 4 * x) != last) {
        last = PixelWord(row + 4 * x);
        lastIndex = index.IndexOf(row + 4 * x);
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

int CallWorking(float, void* working) {
  (*static_cast<const std::function<void()>*>(working))();
  return 1;  // go on
}

// 255 colours, so that one entry is left for the canvas around the frame.
bool IndexReduced(const Picture& frame, bool dither, const std::function<void()>& working, IndexedFrame& out) {
  ReduceOnThisThreadOnly();
  const LiqPointer<liq_attr, liq_attr_destroy> attributes(liq_attr_create());
  if (!attributes || liq_set_max_colors(attributes.get(), kMaxColours - 1) != LIQ_OK) return false;
  void* watcher = const_cast<std::function<void()>*>(&working);
  if (working) liq_attr_set_progress_callback(attributes.get(), CallWorking, watcher);
  std::vector<void*> rows(std::size_t(frame.height));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    rows[y] = const_cast<std::uint8_t*>(frame.bytes.data() + y * std::size_t(frame.width) * 4);
  }
  const LiqPointer<liq_image, liq_image_destroy> image(
      liq_image_create_rgba_rows(attributes.get(), rows.data(), frame.width, frame.height, 0));
  liq_result* quantized = nullptr;
  if (!image || liq_image_quantize(image.get(), attributes.get(), &quantized) != LIQ_OK) return false;
  const LiqPointer<liq_result, liq_result_destroy> result(quantized);
  if (working) liq_result_set_progress_callback(result.get(), CallWorking, watcher);
  liq_set_dithering_level(result.get(), dither ? 1.0f : 0.0f);
  if (liq_write_remapped_image(result.get(), image.get(), out.indices.data(), out.indices.size()) != LIQ_OK) {
    return false;
  }
  const liq_palette* palette = liq_get_palette(result.get());
  for (unsigned i = 0; i < palette->count; ++i) {
    out.colours.push_back({palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
    if (palette->entries[i].a == 0) out.transparentIndex = int(i);
  }
  out.reduced = true;
  return true;
}

}  // namespace

IndexedFrame IndexFrame(const Picture& frame, bool dither, const std::function<void()>& working) {
  IndexedFrame out;
  if (frame.Empty()) {
    out.width = out.height = 1;
    out.indices = {0};
    out.colours = {{0, 0, 0}};
    out.transparentIndex = 0;
    return out;
  }
  out.width = frame.width;
  out.height = frame.height;
  try {
    out.indices.resize(std::size_t(out.width) * std::size_t(out.height));
  } catch (const std::bad_alloc&) {
    return {};
  }
  if (!IndexExactly(frame, out) && !IndexReduced(frame, dither, working, out)) return {};
  if (out.transparentIndex < 0 && out.colours.size() < kMaxColours) {
    out.transparentIndex = int(out.colours.size());
    out.colours.push_back({0, 0, 0});
  }
  return out;
}

}  // namespace noxa::image_files
