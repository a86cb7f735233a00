// Decoding speed of a 640 x 480 frame of sprite-like runs, as output bytes
// per second, beside a memcpy of the same output size: the decoders are
// judged by their ratio to that memcpy measured in the same run.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "format/decoding/decoders.h"
#include "format/pixels/pixel_buffer.h"
#include "support/sprite_streams.h"

namespace noxa {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr std::uint32_t kSeed = 2024;

enum class Input { Raw16, Coded16, Paletted8 };

// Each input holds kWidth * kHeight = 307200 pixels from the same fixed seed, so every run decodes
// identical bytes. The trailing return is reached only for a value outside the three enumerators.
test::Bytes StreamFor(Input input) {
  switch (input) {
    case Input::Raw16: return test::SpriteRaw16(kWidth * kHeight, kSeed);
    case Input::Coded16: return test::SpriteStream16(kWidth * kHeight, kSeed);
    case Input::Paletted8: return test::SpriteStream8(kWidth * kHeight, kSeed);
  }
  return {};
}

// All setup (stream, frame set, palette, output buffer) happens before the timed loop, so only
// DecodeFrame is measured. Each iteration decodes into the same buffer. The braced argument passes
// 0 and whether the input is Coded16.
template <Input kInput, int kDepth>
void BM_Decode(benchmark::State& state) {
  auto file = FileStream::FromBytes(StreamFor(kInput));
  FrameSet set;
  set.video = kInput == Input::Paletted8 ? kVideo8 : kVideo16;
  set.palette = test::SpritePalette(kSeed);
  std::vector<std::uint8_t> out(std::size_t(FrameBytes(kWidth, kHeight, BytesPerPixel(kDepth))));
  const FrameDestination to{PixelFormatOfDepth(kDepth), kWidth, kHeight, out};
  for (auto _ : state) {
    DecodeFrame(*file, set, {0, kInput == Input::Coded16}, to);
    // Nothing reads out afterwards, so these two calls keep the compiler from dropping the
    // decoder's writes as dead stores.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // Throughput counts output bytes, not input bytes. That makes each figure directly comparable
  // with BM_Memcpy of the same depth, whose size comes from the same FrameBytes call.
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(out.size()));
}

template <int kDepth>
void BM_Memcpy(benchmark::State& state) {
  const std::size_t size = std::size_t(FrameBytes(kWidth, kHeight, BytesPerPixel(kDepth)));
  // Constructing both vectors writes every byte, so their pages are already mapped before timing
  // starts and the first iteration pays no page faults.
  std::vector<std::uint8_t> in(size, 0x5A), out(size);
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), size);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}

void BM_Memcpy_640x480_to16(benchmark::State& s) { BM_Memcpy<16>(s); }
void BM_Memcpy_640x480_to24(benchmark::State& s) { BM_Memcpy<24>(s); }
void BM_Memcpy_640x480_to32(benchmark::State& s) { BM_Memcpy<32>(s); }
void BM_Decode16Raw_640x480_to16(benchmark::State& s) { BM_Decode<Input::Raw16, 16>(s); }
void BM_Decode16Raw_640x480_to24(benchmark::State& s) { BM_Decode<Input::Raw16, 24>(s); }
void BM_Decode16Raw_640x480_to32(benchmark::State& s) { BM_Decode<Input::Raw16, 32>(s); }
void BM_Decode16Coded_640x480_to16(benchmark::State& s) { BM_Decode<Input::Coded16, 16>(s); }
void BM_Decode16Coded_640x480_to24(benchmark::State& s) { BM_Decode<Input::Coded16, 24>(s); }
void BM_Decode16Coded_640x480_to32(benchmark::State& s) { BM_Decode<Input::Coded16, 32>(s); }
void BM_Decode8_640x480_to16(benchmark::State& s) { BM_Decode<Input::Paletted8, 16>(s); }
void BM_Decode8_640x480_to24(benchmark::State& s) { BM_Decode<Input::Paletted8, 24>(s); }
void BM_Decode8_640x480_to32(benchmark::State& s) { BM_Decode<Input::Paletted8, 32>(s); }

// Registration order puts each depth's memcpy just before its three decoders, so every ratio can
// be read from adjacent rows of the report.
BENCHMARK(BM_Memcpy_640x480_to16);
BENCHMARK(BM_Decode16Raw_640x480_to16);
BENCHMARK(BM_Decode16Coded_640x480_to16);
BENCHMARK(BM_Decode8_640x480_to16);
BENCHMARK(BM_Memcpy_640x480_to24);
BENCHMARK(BM_Decode16Raw_640x480_to24);
BENCHMARK(BM_Decode16Coded_640x480_to24);
BENCHMARK(BM_Decode8_640x480_to24);
BENCHMARK(BM_Memcpy_640x480_to32);
BENCHMARK(BM_Decode16Raw_640x480_to32);
BENCHMARK(BM_Decode16Coded_640x480_to32);
BENCHMARK(BM_Decode8_640x480_to32);

}  // namespace
}  // namespace noxa
