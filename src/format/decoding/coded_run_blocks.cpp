#include "format/decoding/coded_run_blocks.h"

#include <cstddef>

#include "format/decoding/pixel_convert.h"

#if NOXA_X86_VERSIONS
#include <immintrin.h>
#endif

namespace noxa {

#if NOXA_X86_VERSIONS
namespace {

#define NOXA_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// How far past a run's end its stores may reach: a repeat run writes two
// 64-byte stores at least, a literal run whole blocks of 32 pixels (96 bytes).
constexpr std::size_t kOutputReach = 128;
// A literal run's last block reads up to 64 bytes of words past the run.
constexpr std::size_t kInputReach = 64;

struct Permutes {
  NOXA_VBMI Permutes() {
    // Output byte k of 32 pixels in blue, green, red order, taken from the
    // words' (blue, green) lanes and, from 64 on, from their red bytes.
    alignas(64) std::uint8_t index[128];
    for (int k = 0; k < 128; ++k) {
      const int pixel = k / 3, component = k % 3;
      index[k] = k >= 96 ? 0 : std::uint8_t(component < 2 ? 2 * pixel + component : 64 + 2 * pixel);
    }
    first = _mm512_load_si512(index);
    second = _mm512_load_si512(index + 64);
    // One pixel's three bytes over and over: 21 whole pixels.
    for (int k = 0; k < 64; ++k) index[k] = std::uint8_t(k % 3);
    repeat3 = _mm512_load_si512(index);
  }
  __m512i first, second, repeat3;
};

// 32 words at `in` as 32 pixels (96 bytes) at `out`, the fields as WordToBgr
// makes them.
NOXA_VBMI inline void WidenBlock(const std::uint8_t* in, std::uint8_t* out, const Permutes& permutes) {
  const __m512i w = _mm512_loadu_si512(in);
  const __m512i seven = _mm512_set1_epi16(7);
  const __m512i blue = _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(w, _mm512_set1_epi16(0x1F)), 3), seven);
  const __m512i blueGreen = _mm512_or_si512(blue, _mm512_and_si512(_mm512_slli_epi16(w, 5), _mm512_set1_epi16(-256)));
  const __m512i red = _mm512_or_si512(_mm512_srli_epi16(w, 8), seven);
  _mm512_storeu_si512(out, _mm512_permutex2var_epi8(blueGreen, permutes.first, red));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 64),
                      _mm512_castsi512_si256(_mm512_permutex2var_epi8(blueGreen, permutes.second, red)));
}

// `count` pixels of `word` from `out`, by 63-byte steps of 64-byte stores:
// two before any test of the count, which sprites' runs seldom pass.
NOXA_VBMI inline std::uint8_t* FillRun(std::uint8_t* out, std::uint16_t word, std::size_t count,
                                       const Permutes& permutes) {
  const __m512i pattern = _mm512_permutexvar_epi8(permutes.repeat3, _mm512_set1_epi32(int(PackWord<3>(word))));
  std::uint8_t* const stop = out + 3 * count;
  _mm512_storeu_si512(out, pattern);
  _mm512_storeu_si512(out + 63, pattern);
  for (std::uint8_t* p = out + 126; p < stop; p += 63) _mm512_storeu_si512(p, pattern);
  return stop;
}

NOXA_VBMI RunCursor Runs24(RunCursor at, const std::uint8_t* inEnd, std::uint8_t* end) {
  const Permutes permutes;
  const std::uint8_t* in = at.in;
  std::uint8_t* out = at.out;
  while (inEnd - in >= 4) {
    const auto k = static_cast<std::int16_t>(LoadWord(in));
    if (k >= 0) {
      if (std::size_t(end - out) < 3 * std::size_t(k) + kOutputReach) break;
      out = FillRun(out, LoadWord(in + 2), std::size_t(k), permutes);
      in += 4;
    } else if (k != INT16_MIN) {
      const std::size_t count = std::size_t(-int(k));
      if (std::size_t(inEnd - in) < 2 + 2 * count + kInputReach || std::size_t(end - out) < 3 * count + kOutputReach) {
        break;
      }
      const std::uint8_t* const words = in + 2;
      WidenBlock(words, out, permutes);
      for (std::size_t done = 32; done < count; done += 32) WidenBlock(words + 2 * done, out + 3 * done, permutes);
      out += 3 * count;
      in = words + 2 * count;
    } else {
      in += 2;  // 0x8000 stands alone
    }
  }
  return {in, out};
}

}  // namespace
#endif

CodedRunDecoder CodedRunDecoderFor(int bytesPerPixel, PathChoice paths) {
#if NOXA_X86_VERSIONS
  if (bytesPerPixel == 3 && UseWidePath(WidePath::Avx512Vbmi, paths)) return Runs24;
#endif
  (void)bytesPerPixel, (void)paths;
  return nullptr;
}

}  // namespace noxa
