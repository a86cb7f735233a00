// The decoders' speed in WebAssembly: the cases of format/decoding/decoders_bench.cpp (same
// frame, streams, seed and memcpy baseline) timed with a plain clock, since
// the benchmark library does not build for this target. Prints one line a
// case, "name bytes_per_second", from the best of several repetitions (the
// machine is shared, so the fastest run is the least disturbed one). The
// clock is Node.js's processor time, as the native benchmark's is, so that
// the time other programs take the processor from it is not counted.
//   node decoders_wasm_bench.js [repetitions] [seconds per repetition]

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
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

test::Bytes StreamFor(Input input) {
  switch (input) {
    case Input::Raw16: return test::SpriteRaw16(kWidth * kHeight, kSeed);
    case Input::Coded16: return test::SpriteStream16(kWidth * kHeight, kSeed);
    case Input::Paletted8: return test::SpriteStream8(kWidth * kHeight, kSeed);
  }
  return {};
}

std::size_t OutputBytes(int depth) { return std::size_t(FrameBytes(kWidth, kHeight, BytesPerPixel(depth))); }

// Keeps the compiler from dropping writes nobody reads.
volatile std::uint8_t gSink;

// Seconds of processor time this process has had.
EM_JS(double, ProcessorSeconds, (), {
  const used = process.cpuUsage();
  return (used.user + used.system) / 1e6;
});

// Bytes per second of the best repetition; each repetition runs `once` for
// at least `seconds` of processor time.
double BestSpeed(const std::function<void()>& once, std::size_t bytes, int repetitions, double seconds) {
  double best = 0;
  for (int r = 0; r < repetitions; ++r) {
    std::int64_t iterations = 0;
    const double start = ProcessorSeconds();
    double elapsed = 0;
    do {
      for (int i = 0; i < 16; ++i) once();
      iterations += 16;
      elapsed = ProcessorSeconds() - start;
    } while (elapsed < seconds);
    best = std::max(best, double(iterations) * double(bytes) / elapsed);
  }
  return best;
}

struct Case {
  const char* name;
  int depth;
  bool memcpy;  // the baseline: a memcpy of the output's size
  Input input;
};

// In the order format/decoding/decoders_bench.cpp registers them.
constexpr Case kCases[] = {
    {"BM_Memcpy_640x480_to16", 16, true, Input::Raw16},
    {"BM_Decode16Raw_640x480_to16", 16, false, Input::Raw16},
    {"BM_Decode16Coded_640x480_to16", 16, false, Input::Coded16},
    {"BM_Decode8_640x480_to16", 16, false, Input::Paletted8},
    {"BM_Memcpy_640x480_to24", 24, true, Input::Raw16},
    {"BM_Decode16Raw_640x480_to24", 24, false, Input::Raw16},
    {"BM_Decode16Coded_640x480_to24", 24, false, Input::Coded16},
    {"BM_Decode8_640x480_to24", 24, false, Input::Paletted8},
    {"BM_Memcpy_640x480_to32", 32, true, Input::Raw16},
    {"BM_Decode16Raw_640x480_to32", 32, false, Input::Raw16},
    {"BM_Decode16Coded_640x480_to32", 32, false, Input::Coded16},
    {"BM_Decode8_640x480_to32", 32, false, Input::Paletted8},
};

double Run(const Case& c, int repetitions, double seconds) {
  const std::size_t size = OutputBytes(c.depth);
  std::vector<std::uint8_t> out(size);
  if (c.memcpy) {
    std::vector<std::uint8_t> in(size, 0x5A);
    return BestSpeed(
        [&] {
          std::memcpy(out.data(), in.data(), size);
          gSink = out[size / 2];
        },
        size, repetitions, seconds);
  }
  auto file = FileStream::FromBytes(StreamFor(c.input));
  FrameSet set;
  set.video = c.input == Input::Paletted8 ? kVideo8 : kVideo16;
  set.palette = test::SpritePalette(kSeed);
  const FrameDestination to{PixelFormatOfDepth(std::uint32_t(c.depth)), kWidth, kHeight, out};
  return BestSpeed(
      [&] {
        DecodeFrame(*file, set, {0, c.input == Input::Coded16}, to);
        gSink = out[size / 2];
      },
      size, repetitions, seconds);
}

}  // namespace
}  // namespace noxa

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 5;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 0.2;
  for (const auto& c : noxa::kCases) {
    std::printf("%s %.0f\n", c.name, noxa::Run(c, repetitions, seconds));
    std::fflush(stdout);
  }
  return 0;
}
