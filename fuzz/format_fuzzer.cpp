// Any bytes read as a frame set from memory, and every frame decoded at each
// pixel format on the processor's wide loops and on the portable ones, and
// with PixelFormat::None for the report alone. The two loops must write the
// same bytes and report the same; the formats must hold the same colours
// (the 24-bit pixel narrowed is the 16-bit one, the 32-bit pixel is the
// 24-bit one and a zero); a decode for the report must report what a real one
// does. The format library alone runs, so that each input takes about a
// millisecond under the sanitizers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "format/containers/frame_set.h"
#include "format/decoding/decoders.h"
#include "format/pixels/pixel_format.h"
#include "format/reading/frame_set_reader.h"

namespace {

// Pixels decoded at the real formats for one input, all frames together;
// frames past it are read for the report only, which costs no more than the
// input's own bytes.
constexpr std::int64_t kPixelBudget = 1 << 13;
// A table of thousands of empty rows still takes a seek and a read each.
constexpr int kMostFrames = 1024;

void Require(bool holds, const char* what, int frame) {
  if (holds) return;
  std::fprintf(stderr, "frame %d: %s\n", frame, what);
  std::abort();
}

struct Decoded {
  std::vector<std::uint8_t> pixels;
  noxa::DecodeReport report;
};

// Both loops into buffers that start out different, so that a byte neither
// writes shows as a difference.
Decoded DecodeBoth(noxa::FileStream& file, const noxa::FrameSet& set, const noxa::FrameEntry& row, std::size_t pixels,
                   noxa::PixelFormat format, int frame) {
  const std::size_t size = pixels * std::size_t(noxa::BytesPerPixelOf(format));
  Decoded wide{std::vector<std::uint8_t>(size, 0xCD), {}};
  std::vector<std::uint8_t> portable(size, 0x00);
  wide.report = noxa::DecodeFrame(file, set, noxa::StreamOf(row),
                                  {format, row.width, row.height, wide.pixels, noxa::PathChoice::Wide});
  const noxa::DecodeReport portableReport = noxa::DecodeFrame(
      file, set, noxa::StreamOf(row), {format, row.width, row.height, portable, noxa::PathChoice::Portable});
  Require(wide.pixels == portable, "the wide and portable loops wrote different bytes", frame);
  Require(wide.report == portableReport, "the wide and portable loops reported differently", frame);
  // The 128-bit loops too, which a processor with wider vectors would not run.
  std::vector<std::uint8_t> narrow(size, 0x5A);
  const noxa::DecodeReport narrowReport = noxa::DecodeFrame(
      file, set, noxa::StreamOf(row), {format, row.width, row.height, narrow, noxa::PathChoice::Wide128});
  Require(wide.pixels == narrow, "the wide and 128-bit loops wrote different bytes", frame);
  Require(wide.report == narrowReport, "the wide and 128-bit loops reported differently", frame);
  return wide;
}

void RequireSameColours(const Decoded& d16, const Decoded& d24, const Decoded& d32, std::size_t pixels, int frame) {
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* p24 = &d24.pixels[3 * i];
    const std::uint8_t* p32 = &d32.pixels[4 * i];
    const std::uint16_t word = std::uint16_t(d16.pixels[2 * i] | (d16.pixels[2 * i + 1] << 8));
    Require(noxa::BgrTo565({p24[0], p24[1], p24[2]}) == word, "the 16- and 24-bit pixels differ", frame);
    Require(std::equal(p24, p24 + 3, p32) && p32[3] == 0, "the 24- and 32-bit pixels differ", frame);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = noxa::FileStream::FromBytes(std::vector<std::uint8_t>(data, data + size));
  const noxa::FrameSet set = noxa::ReadFrameSet(*file);
  const int count = std::min(noxa::FrameCountOf(set), kMostFrames);
  std::int64_t budget = kPixelBudget;
  for (int i = 0; i < count; ++i) {
    const noxa::FrameEntry row = noxa::FrameOf(set, i);
    const noxa::DecodeReport tally =
        noxa::DecodeFrame(*file, set, noxa::StreamOf(row), {noxa::PixelFormat::None, row.width, row.height, {}});
    // A side of 0 or below decodes nothing, into no buffer.
    const std::int64_t pixels = row.width > 0 && row.height > 0 ? std::int64_t(row.width) * row.height : 0;
    if (pixels > budget) continue;
    budget -= pixels;
    const auto n = std::size_t(pixels);
    const Decoded d16 = DecodeBoth(*file, set, row, n, noxa::PixelFormat::Rgb565, i);
    const Decoded d24 = DecodeBoth(*file, set, row, n, noxa::PixelFormat::Bgr24, i);
    const Decoded d32 = DecodeBoth(*file, set, row, n, noxa::PixelFormat::Bgrx32, i);
    for (const Decoded* d : {&d16, &d24, &d32}) {
      Require(d->report == tally, "the decode for the report alone reported otherwise", i);
    }
    RequireSameColours(d16, d24, d32, n, i);
  }
  return 0;
}
