#include "format/decoding/pair_blocks.h"

#include <algorithm>
#include <cstring>

#include "format/decoding/pixel_convert.h"
#include "format/decoding/processor_paths.h"
#include "format/pixels/pixel_format.h"

#if NOXA_X86_VERSIONS
#include <immintrin.h>
#endif
#if NOXA_WASM_VERSIONS
#include <wasm_simd128.h>

#include <bit>
#endif

namespace noxa {

PairTables::PairTables(const Palette& palette, int bytesPerPixel) {
  for (int i = 0; i < 256; ++i) {
    const Bgr colour = PaletteEntryToBgr(palette, std::uint8_t(i));
    const std::uint32_t pixel = bytesPerPixel == 2 ? PackBgr<2>(colour) : PackBgr<4>(colour);
    pixels[i] = pixel;
    for (int plane = 0; plane < 3; ++plane) planes[plane][i] = std::uint8_t(pixel >> (8 * plane));
  }
}

#if NOXA_X86_VERSIONS
namespace {

#define NOXA_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi,bmi,bmi2")))

// A 256-entry byte table as four registers of 64 entries.
struct ByteTable {
  __m512i part[4];
};

NOXA_VBMI inline ByteTable LoadTable(const std::uint8_t* table) {
  ByteTable t;
  for (int i = 0; i < 4; ++i) t.part[i] = _mm512_loadu_si512(table + 64 * std::size_t(i));
  return t;
}

// Every byte of `x` looked up in `t`; `top` holds the top bit of each byte.
NOXA_VBMI inline __m512i LookUp(const ByteTable& t, __m512i x, __mmask64 top) {
  const __m512i low = _mm512_permutex2var_epi8(t.part[0], x, t.part[1]);
  const __m512i high = _mm512_permutex2var_epi8(t.part[2], x, t.part[3]);
  return _mm512_mask_blend_epi8(top, low, high);
}

constexpr std::uint64_t kEvenBytes = 0x5555555555555555ull;

// Words of each pair's colour: the plane looked up at the index byte (odd),
// `lowPlane` moved down into the even byte beside `highPlane`.
NOXA_VBMI inline __m512i PairWords(__m512i lowPlane, __m512i highPlane) {
  return _mm512_mask_blend_epi8(__mmask64(kEvenBytes), highPlane, _mm512_srli_epi16(lowPlane, 8));
}

// `bytes` bytes of the register's pattern, which repeats every `stride`
// bytes, from `out`: two stores at least, so that the short runs of sprites
// take no branch on their length.
NOXA_VBMI inline std::uint8_t* Fill(std::uint8_t* out, __m512i pattern, std::size_t bytes, std::size_t stride) {
  std::uint8_t* const stop = out + bytes;
  _mm512_storeu_si512(out, pattern);
  _mm512_storeu_si512(out + stride, pattern);
  for (std::uint8_t* p = out + 2 * stride; p < stop; p += stride) _mm512_storeu_si512(p, pattern);
  return stop;
}

// How far past its start a block and the run after it may write: 32 looked-up
// pixels, a run of 255 and the stores that round a run up.
constexpr std::size_t PairBlockReach(int bytesPerPixel) { return std::size_t(32 + 255) * bytesPerPixel + 128; }

// Each depth looks up the 32 pairs of a block and writes their colours from
// `out`, and fills a run of one palette colour.
struct Depth16 {
  static constexpr int kBytes = 2;
  NOXA_VBMI explicit Depth16(const PairTables& tables)
      : pixels(tables.pixels), low(LoadTable(tables.planes[0])), high(LoadTable(tables.planes[1])) {}
  NOXA_VBMI void Block(std::uint8_t* out, __m512i pairs, __mmask64 top) const {
    _mm512_storeu_si512(out, PairWords(LookUp(low, pairs, top), LookUp(high, pairs, top)));
  }
  NOXA_VBMI std::uint8_t* Run(std::uint8_t* out, std::uint8_t count, std::uint8_t index) const {
    return Fill(out, _mm512_set1_epi16(short(pixels[index])), 2 * std::size_t(count), 64);
  }
  const std::uint32_t* pixels;
  ByteTable low, high;
};

// The colour planes that 24 and 32 bits share.
struct BgrPlanes {
  NOXA_VBMI explicit BgrPlanes(const PairTables& tables)
      : pixels(tables.pixels),
        blue(LoadTable(tables.planes[0])),
        green(LoadTable(tables.planes[1])),
        red(LoadTable(tables.planes[2])) {}
  NOXA_VBMI __m512i BlueGreen(__m512i pairs, __mmask64 top) const {
    return PairWords(LookUp(blue, pairs, top), LookUp(green, pairs, top));
  }
  const std::uint32_t* pixels;
  ByteTable blue, green, red;
};

struct Depth24 : BgrPlanes {
  static constexpr int kBytes = 3;
  NOXA_VBMI explicit Depth24(const PairTables& tables) : BgrPlanes(tables) {
    // Output byte k of 32 pixels in blue, green, red order, taken from the
    // pairs' (blue, green) words and, past 64, from their red bytes.
    alignas(64) std::uint8_t index[128];
    for (int k = 0; k < 128; ++k) {
      const int pixel = k / 3, component = k % 3;
      index[k] = k >= 96 ? 0 : std::uint8_t(component < 2 ? 2 * pixel + component : 64 + 2 * pixel + 1);
    }
    first = _mm512_load_si512(index);
    second = _mm512_load_si512(index + 64);
    // One pixel's three bytes over and over: 21 whole pixels.
    for (int k = 0; k < 64; ++k) index[k] = std::uint8_t(k % 3);
    repeat3 = _mm512_load_si512(index);
  }
  NOXA_VBMI void Block(std::uint8_t* out, __m512i pairs, __mmask64 top) const {
    const __m512i blueGreen = BlueGreen(pairs, top);
    const __m512i reds = LookUp(red, pairs, top);
    _mm512_storeu_si512(out, _mm512_permutex2var_epi8(blueGreen, first, reds));
    _mm512_mask_storeu_epi8(out + 64, 0xFFFFFFFFull, _mm512_permutex2var_epi8(blueGreen, second, reds));
  }
  NOXA_VBMI std::uint8_t* Run(std::uint8_t* out, std::uint8_t count, std::uint8_t index) const {
    const __m512i pattern = _mm512_maskz_permutexvar_epi8(~0ull, repeat3, _mm512_set1_epi32(int(pixels[index])));
    return Fill(out, pattern, 3 * std::size_t(count), 63);
  }
  __m512i first, second, repeat3;
};

struct Depth32 : BgrPlanes {
  static constexpr int kBytes = 4;
  NOXA_VBMI explicit Depth32(const PairTables& tables) : BgrPlanes(tables) {
    // Word j of the output: (blue, green) of pixel j / 2, then (red, 0).
    alignas(64) std::uint16_t index[64];
    for (int j = 0; j < 64; ++j) index[j] = std::uint16_t((j % 2) * 32 + j / 2);
    firstHalf = _mm512_load_si512(index);
    secondHalf = _mm512_load_si512(index + 32);
  }
  NOXA_VBMI void Block(std::uint8_t* out, __m512i pairs, __mmask64 top) const {
    const __m512i blueGreen = BlueGreen(pairs, top);
    const __m512i redZero = _mm512_srli_epi16(LookUp(red, pairs, top), 8);
    _mm512_storeu_si512(out, _mm512_permutex2var_epi16(blueGreen, firstHalf, redZero));
    _mm512_storeu_si512(out + 64, _mm512_permutex2var_epi16(blueGreen, secondHalf, redZero));
  }
  NOXA_VBMI std::uint8_t* Run(std::uint8_t* out, std::uint8_t count, std::uint8_t index) const {
    return Fill(out, _mm512_set1_epi32(int(pixels[index])), 4 * std::size_t(count), 64);
  }
  __m512i firstHalf, secondHalf;
};

// A window of the input, marked ahead of decoding with one bit per pair whose
// count is not 1, so that finding how many single-pixel pairs begin a block
// waits on no load of the block itself.
constexpr std::size_t kWindowGroups = 32;  // of 32 pairs

struct Window {
  alignas(8) std::uint8_t marks[kWindowGroups * 4 + 8] = {};
  std::size_t blocks;  // block starts: pairs 0 to blocks - 1
};

NOXA_VBMI inline void MarkWindow(Window& window, const std::uint8_t* in, std::size_t groups) {
  const __m512i countByte = _mm512_set1_epi16(0xFF), one = _mm512_set1_epi16(1);
  for (std::size_t g = 0; g < groups; ++g) {
    const __m512i pairs = _mm512_loadu_si512(in + 64 * g);
    const std::uint32_t single = _mm512_cmpeq_epi16_mask(_mm512_and_si512(pairs, countByte), one);
    const std::uint32_t marks = ~single;
    std::memcpy(window.marks + 4 * g, &marks, 4);
  }
  // A block that starts at pair p needs the marks of pairs p to p + 32.
  window.blocks = 32 * groups - 32;
}

// Single-pixel pairs at the start of the block at pair p, at most 32.
NOXA_VBMI inline std::size_t LeadingSingles(const Window& window, std::size_t p) {
  std::uint64_t marks;
  std::memcpy(&marks, window.marks + p / 8, 8);
  return std::size_t(_tzcnt_u64((marks >> (p % 8)) | (1ull << 32)));
}

template <typename Depth>
NOXA_VBMI PairCursor Blocks(PairCursor at, const std::uint8_t* inEnd, std::uint8_t* end, const PairTables& tables) {
  const Depth depth(tables);
  const std::uint8_t* in = at.in;
  std::uint8_t* out = at.out;
  Window window;
  for (;;) {
    const std::size_t groups = std::min(kWindowGroups, std::size_t(inEnd - in) / 64);
    if (groups < 2) break;
    MarkWindow(window, in, groups);
    std::size_t p = 0;
    for (; p < window.blocks && std::size_t(end - out) >= PairBlockReach(Depth::kBytes); ++p) {
      const __m512i pairs = _mm512_loadu_si512(in + 2 * p);
      depth.Block(out, pairs, _mm512_movepi8_mask(pairs));
      const std::size_t singles = LeadingSingles(window, p);
      p += singles;
      out += Depth::kBytes * singles;
      // The pair that ends the stretch, or the 33rd single pair.
      out = depth.Run(out, in[2 * p], in[2 * p + 1]);
    }
    in += 2 * p;
    if (p < window.blocks) break;
  }
  return {in, out};
}

}  // namespace
#endif

#if NOXA_WASM_VERSIONS
namespace {

// WebAssembly has no table lookups in vector registers: each single pair's
// colour is looked up on its own, but a block of sixteen is looked up and
// stored without a test, and the vectors only find where the stretch of
// single pairs ends and lay down the run after it.

// A run's pattern: one pixel over and over, whole pixels (24 bits: five,
// so the pattern repeats every 15 bytes).
template <int Bytes>
constexpr std::size_t kPatternStride = Bytes == 3 ? 15 : 16;

template <int Bytes>
inline v128_t RunPattern(std::uint32_t pixel) {
  if constexpr (Bytes == 2) {
    return wasm_i16x8_splat(std::int16_t(pixel));
  } else if constexpr (Bytes == 3) {
    return wasm_i8x16_swizzle(wasm_i32x4_splat(std::int32_t(pixel)),
                              wasm_i8x16_make(0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0));
  } else {
    return wasm_i32x4_splat(std::int32_t(pixel));
  }
}

// `count` pixels of the pattern from `out`, eight stores before any test of
// the count, which sprites' runs seldom pass.
template <int Bytes>
inline std::uint8_t* FillPattern(std::uint8_t* out, v128_t pattern, std::size_t count) {
  constexpr std::size_t kStride = kPatternStride<Bytes>;
  std::uint8_t* const stop = out + Bytes * count;
  std::uint8_t* p = out;
  do {
    wasm_v128_store(p, pattern);
    wasm_v128_store(p + kStride, pattern);
    wasm_v128_store(p + 2 * kStride, pattern);
    wasm_v128_store(p + 3 * kStride, pattern);
    wasm_v128_store(p + 4 * kStride, pattern);
    wasm_v128_store(p + 5 * kStride, pattern);
    wasm_v128_store(p + 6 * kStride, pattern);
    wasm_v128_store(p + 7 * kStride, pattern);
    p += 8 * kStride;
  } while (p < stop);
  return stop;
}

// The colours of the four pairs from `in`, a 32-bit pixel a lane.
inline v128_t FourPixels(const std::uint8_t* in, const std::uint32_t* pixels) {
  v128_t four = wasm_v128_load32_zero(&pixels[in[1]]);
  four = wasm_v128_load32_lane(&pixels[in[3]], four, 1);
  four = wasm_v128_load32_lane(&pixels[in[5]], four, 2);
  return wasm_v128_load32_lane(&pixels[in[7]], four, 3);
}

// How far past its start a block and the run after it may write: sixteen
// looked-up pixels, a run of 255 and the stores that round a run up.
template <int Bytes>
constexpr std::size_t kWasmBlockReach = (16 + 255) * Bytes + 8 * kPatternStride<Bytes> + 16;

template <int Bytes>
PairCursor WasmBlocks(PairCursor at, const std::uint8_t* inEnd, std::uint8_t* end, const PairTables& tables) {
  const std::uint32_t* const pixels = tables.pixels;
  const std::uint8_t* in = at.in;
  std::uint8_t* out = at.out;
  const v128_t countByte = wasm_i16x8_splat(0xFF), one = wasm_i16x8_splat(1);
  if (inEnd - in < 128 || std::size_t(end - out) < kWasmBlockReach<Bytes>) return at;
  // The last block starts here at the latest: two compares a block.
  const std::uint8_t* const inStop = inEnd - 128;
  const std::uint8_t* const outStop = end - kWasmBlockReach<Bytes>;
  while (in <= inStop && out <= outStop) {
    const v128_t first = wasm_v128_load(in), second = wasm_v128_load(in + 16);
    // A bit a pair, through one narrowing and one byte mask: the stretch's
    // end is found a few instructions sooner.
    const std::uint32_t singles = wasm_i8x16_bitmask(wasm_i8x16_narrow_i16x8(
        wasm_i16x8_eq(wasm_v128_and(first, countByte), one), wasm_i16x8_eq(wasm_v128_and(second, countByte), one)));
    if constexpr (Bytes == 4) {
      // Four pixels a vector, loaded into its lanes: a quarter of the stores.
      for (std::size_t j = 0; j < 4; ++j) wasm_v128_store(out + 16 * j, FourPixels(in + 8 * j, pixels));
    } else {
      // Whole 32-bit pixels, each overwriting the bytes past the one before.
      for (std::size_t i = 0; i < 16; ++i) std::memcpy(out + Bytes * i, &pixels[in[2 * i + 1]], 4);
    }
    // A block of single pairs alone, as a long stretch has: the next block
    // goes on with it.
    if (singles == 0xFFFF) {
      in += 32;
      out += 16 * Bytes;
      continue;
    }
    const auto leading = std::size_t(std::countr_zero(~singles));  // at most 16
    in += 2 * leading;
    out += Bytes * leading;
    // The pair that ends the stretch, or the 17th single pair.
    out = FillPattern<Bytes>(out, RunPattern<Bytes>(pixels[in[1]]), in[0]);
    in += 2;
  }
  return {in, out};
}

}  // namespace
#endif

PairBlockDecoder PairBlockDecoderFor(int bytesPerPixel, PathChoice paths) {
#if NOXA_X86_VERSIONS
  if (UseWidePath(WidePath::Avx512Vbmi, paths)) {
    switch (bytesPerPixel) {
      case 2: return Blocks<Depth16>;
      case 3: return Blocks<Depth24>;
      case 4: return Blocks<Depth32>;
      default: return nullptr;
    }
  }
#endif
#if NOXA_WASM_VERSIONS
  if (UseWidePath(WidePath::WasmSimd128, paths)) {
    switch (bytesPerPixel) {
      case 2: return WasmBlocks<2>;
      case 3: return WasmBlocks<3>;
      case 4: return WasmBlocks<4>;
      default: return nullptr;
    }
  }
#endif
  (void)bytesPerPixel, (void)paths;
  return nullptr;
}

}  // namespace noxa
