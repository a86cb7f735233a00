#include "format/decoding/pixel_convert.h"

#if NOXA_X86_VERSIONS
#include <immintrin.h>
#endif
#if NOXA_WASM_VERSIONS
#include <wasm_simd128.h>
#endif

namespace noxa {
namespace {

template <int Bytes>
void ConvertEach(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) StorePixel<Bytes>(out + i * Bytes, PackWord<Bytes>(LoadWord(in + 2 * i)));
}

// The 32-bit pixel of WordToBgr, written so that the loop vectorises: each
// field is moved into its byte with the low bits of red and blue set.
void ConvertEach32(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = LoadWord(in + 2 * i);
    const std::uint32_t pixel = ((p & 0x1F) << 3) | ((p << 5) & 0xFF00) | ((p & 0xFF00) << 8) | 0x070007;
    std::memcpy(out + 4 * i, &pixel, 4);
  }
}

#if NOXA_X86_VERSIONS
// Eight words at a time: blue with green and red with the zero byte are made
// in 16-bit lanes, the same fields as ConvertEach32, then interleaved into
// four 32-bit pixels each. Compilers leave the plain loop unvectorised at -O2.
__attribute__((target("sse2"))) void ConvertChunks32Unpacked(const std::uint8_t* in, std::uint8_t* out,
                                                             std::size_t chunks) {
  const __m128i low5 = _mm_set1_epi16(0x1F), low8 = _mm_set1_epi16(0xFF), seven = _mm_set1_epi16(7);
  for (std::size_t c = 0; c < chunks * (kChunkPixels / 8); ++c, in += 16, out += 32) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i blue = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(w, low5), 3), seven);
    const __m128i green = _mm_and_si128(_mm_srli_epi16(w, 3), low8);
    const __m128i red = _mm_or_si128(_mm_srli_epi16(w, 8), seven);
    const __m128i blueGreen = _mm_or_si128(blue, _mm_slli_epi16(green, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(blueGreen, red));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(blueGreen, red));
  }
}

// The same sixteen words at a time in 256-bit registers. The unpacks work
// inside each 128-bit half, so the halves are put back in order on the way out.
__attribute__((target("avx2"))) void ConvertChunks32Avx2(const std::uint8_t* in, std::uint8_t* out,
                                                         std::size_t chunks) {
  const __m256i low5 = _mm256_set1_epi16(0x1F), high8 = _mm256_set1_epi16(-256), seven = _mm256_set1_epi16(7);
  for (std::size_t c = 0; c < chunks; ++c, in += 32, out += 64) {
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i blue = _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(w, low5), 3), seven);
    const __m256i blueGreen = _mm256_or_si256(blue, _mm256_and_si256(_mm256_slli_epi16(w, 5), high8));
    const __m256i red = _mm256_or_si256(_mm256_srli_epi16(w, 8), seven);
    const __m256i low = _mm256_unpacklo_epi16(blueGreen, red);   // pixels 0-3 and 8-11
    const __m256i high = _mm256_unpackhi_epi16(blueGreen, red);  // pixels 4-7 and 12-15
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), _mm256_permute2x128_si256(low, high, 0x31));
  }
}

// Sixteen words become three planes of sixteen bytes (blue, green, red),
// which three byte shuffles each interleave into 48 bytes of output.
__attribute__((target("ssse3"))) void ConvertChunks24Shuffled(const std::uint8_t* in, std::uint8_t* out,
                                                              std::size_t chunks) {
  const __m128i low5 = _mm_set1_epi16(0x1F), low8 = _mm_set1_epi16(0xFF), seven = _mm_set1_epi16(7);
  const __m128i blue[3] = {_mm_setr_epi8(0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, 5),
                           _mm_setr_epi8(-1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10, -1),
                           _mm_setr_epi8(-1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1)};
  const __m128i green[3] = {_mm_setr_epi8(-1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1),
                            _mm_setr_epi8(5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10),
                            _mm_setr_epi8(-1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1)};
  const __m128i red[3] = {_mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1),
                          _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1),
                          _mm_setr_epi8(10, -1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15)};
  for (std::size_t c = 0; c < chunks; ++c, in += 32, out += 48) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
    const auto toBlue = [&](__m128i w) { return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(w, low5), 3), seven); };
    const auto toGreen = [&](__m128i w) { return _mm_and_si128(_mm_srli_epi16(w, 3), low8); };
    const auto toRed = [&](__m128i w) { return _mm_or_si128(_mm_srli_epi16(w, 8), seven); };
    const __m128i bs = _mm_packus_epi16(toBlue(a), toBlue(b));
    const __m128i gs = _mm_packus_epi16(toGreen(a), toGreen(b));
    const __m128i rs = _mm_packus_epi16(toRed(a), toRed(b));
    for (int part = 0; part < 3; ++part) {
      const __m128i bytes =
          _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(bs, blue[part]), _mm_shuffle_epi8(gs, green[part])),
                       _mm_shuffle_epi8(rs, red[part]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * std::size_t(part)), bytes);
    }
  }
}
#endif

#if NOXA_WASM_VERSIONS
// The colour fields of eight words in 16-bit lanes, as WordToBgr makes them.
inline v128_t BlueOf(v128_t w) {
  return wasm_v128_or(wasm_i16x8_shl(wasm_v128_and(w, wasm_i16x8_splat(0x1F)), 3), wasm_i16x8_splat(7));
}
inline v128_t GreenOf(v128_t w) { return wasm_v128_and(wasm_u16x8_shr(w, 3), wasm_i16x8_splat(0xFF)); }
inline v128_t RedOf(v128_t w) { return wasm_v128_or(wasm_u16x8_shr(w, 8), wasm_i16x8_splat(7)); }

// As the x86 version: sixteen words become planes of blue, green and red
// bytes, interleaved into 48 bytes by byte swizzles (an index past 15 gives 0).
void ConvertChunks24Swizzled(const std::uint8_t* in, std::uint8_t* out, std::size_t chunks) {
  const v128_t blue[3] = {wasm_i8x16_make(0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, 5),
                          wasm_i8x16_make(-1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10, -1),
                          wasm_i8x16_make(-1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1)};
  const v128_t green[3] = {wasm_i8x16_make(-1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1),
                           wasm_i8x16_make(5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10),
                           wasm_i8x16_make(-1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1)};
  const v128_t red[3] = {wasm_i8x16_make(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1),
                         wasm_i8x16_make(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1),
                         wasm_i8x16_make(10, -1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15)};
  for (std::size_t c = 0; c < chunks; ++c, in += 32, out += 48) {
    const v128_t a = wasm_v128_load(in);
    const v128_t b = wasm_v128_load(in + 16);
    const v128_t bs = wasm_u8x16_narrow_i16x8(BlueOf(a), BlueOf(b));
    const v128_t gs = wasm_u8x16_narrow_i16x8(GreenOf(a), GreenOf(b));
    const v128_t rs = wasm_u8x16_narrow_i16x8(RedOf(a), RedOf(b));
    for (int part = 0; part < 3; ++part) {
      const v128_t bytes =
          wasm_v128_or(wasm_v128_or(wasm_i8x16_swizzle(bs, blue[part]), wasm_i8x16_swizzle(gs, green[part])),
                       wasm_i8x16_swizzle(rs, red[part]));
      wasm_v128_store(out + 16 * part, bytes);
    }
  }
}

// Eight words at a time: blue and green as one 16-bit lane, red and the
// zero byte as another, interleaved into eight 32-bit pixels.
void ConvertEach32Wide(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const v128_t w = wasm_v128_load(in + 2 * i);
    const v128_t blueGreen = wasm_v128_or(BlueOf(w), wasm_v128_and(wasm_i16x8_shl(w, 5), wasm_i16x8_splat(-256)));
    const v128_t red = RedOf(w);
    wasm_v128_store(out + 4 * i, wasm_i16x8_shuffle(blueGreen, red, 0, 8, 1, 9, 2, 10, 3, 11));
    wasm_v128_store(out + 4 * i + 16, wasm_i16x8_shuffle(blueGreen, red, 4, 12, 5, 13, 6, 14, 7, 15));
  }
  ConvertEach32(in + 2 * i, out + 4 * i, count - i);
}
#endif

// 24 bits has no plain wide store, so its chunks are shuffled into place
// where the processor can; the plain loop serves everywhere else.
void ConvertChunks24(const std::uint8_t* in, std::uint8_t* out, std::size_t chunks, PathChoice paths) {
#if NOXA_X86_VERSIONS
  if (UseWidePath(WidePath::Ssse3, paths)) return ConvertChunks24Shuffled(in, out, chunks);
#endif
#if NOXA_WASM_VERSIONS
  if (UseWidePath(WidePath::WasmSimd128, paths)) return ConvertChunks24Swizzled(in, out, chunks);
#endif
  (void)paths;
  ConvertEach<3>(in, out, chunks * kChunkPixels);
}

// 32 bits: at the optimisation level the programs are built with, neither
// x86-64's compilers nor WebAssembly's vectorise the plain loop well.
void Convert32(const std::uint8_t* in, std::uint8_t* out, std::size_t count, PathChoice paths) {
#if NOXA_X86_VERSIONS
  if (UseWidePath(WidePath::Sse2, paths)) {
    const std::size_t chunks = count / kChunkPixels;
    if (UseWidePath(WidePath::Avx2, paths)) {
      ConvertChunks32Avx2(in, out, chunks);
    } else {
      ConvertChunks32Unpacked(in, out, chunks);
    }
    const std::size_t done = chunks * kChunkPixels;
    return ConvertEach32(in + 2 * done, out + 4 * done, count - done);
  }
#endif
#if NOXA_WASM_VERSIONS
  if (UseWidePath(WidePath::WasmSimd128, paths)) return ConvertEach32Wide(in, out, count);
#endif
  (void)paths;
  ConvertEach32(in, out, count);
}

}  // namespace

template <>
void ConvertWords<2>(const std::uint8_t* in, std::uint8_t* out, std::size_t count, PathChoice) {
  std::memcpy(out, in, count * 2);  // a 5-6-5 word is its own output pixel
}

template <>
void ConvertWords<3>(const std::uint8_t* in, std::uint8_t* out, std::size_t count, PathChoice paths) {
  const std::size_t chunks = count / kChunkPixels;
  ConvertChunks24(in, out, chunks, paths);
  const std::size_t done = chunks * kChunkPixels;
  ConvertEach<3>(in + 2 * done, out + 3 * done, count - done);
}

template <>
void ConvertWords<4>(const std::uint8_t* in, std::uint8_t* out, std::size_t count, PathChoice paths) {
  Convert32(in, out, count, paths);
}

template <>
void ConvertWordChunks<2>(const std::uint8_t* in, std::uint8_t* out, std::size_t chunks, PathChoice) {
  for (std::size_t c = 0; c < chunks; ++c) std::memcpy(out + 32 * c, in + 32 * c, 32);
}

template <>
void ConvertWordChunks<3>(const std::uint8_t* in, std::uint8_t* out, std::size_t chunks, PathChoice paths) {
  ConvertChunks24(in, out, chunks, paths);
}

template <>
void ConvertWordChunks<4>(const std::uint8_t* in, std::uint8_t* out, std::size_t chunks, PathChoice paths) {
  Convert32(in, out, chunks * kChunkPixels, paths);
}

}  // namespace noxa
