#include "format/decoding/decoders.h"

#include <algorithm>
#include <cstring>

#include "format/decoding/coded_run_blocks.h"
#include "format/decoding/pair_blocks.h"
#include "format/decoding/pixel_convert.h"
#include "format/pixels/pixel_format.h"

#if NOXA_WASM_VERSIONS
#include <wasm_simd128.h>
#endif

namespace noxa {
namespace {

// Where the output is one frame of `Bytes`-byte pixels, written exactly: a
// pixel at a time, never past the frame's end.
template <int Bytes>
class Output {
 public:
  Output(std::span<std::uint8_t> out, std::int64_t pixels, PathChoice paths)
      : begin_(out.data()),
        next_(out.data()),
        end_(out.data() + std::min<std::int64_t>(pixels, std::int64_t(out.size() / Bytes)) * Bytes),
        paths_(paths) {}

  bool Full() const { return next_ == end_; }
  std::size_t Room() const { return std::size_t(end_ - next_) / Bytes; }
  std::int64_t Written() const { return (next_ - begin_) / Bytes; }

  // At most Room() pixels are written.
  void Repeat(std::uint32_t pixel, std::size_t count) {
    count = std::min(count, Room());
    for (std::size_t i = 0; i < count; ++i, next_ += Bytes) StorePixel<Bytes>(next_, pixel);
  }
  void Convert(const std::uint8_t* words, std::size_t count) {
    ConvertWords<Bytes>(words, next_, count, paths_);
    next_ += count * Bytes;
  }
  static std::uint32_t Pack(std::uint16_t word) { return PackWord<Bytes>(word); }

  // The fast paths write through pointers of their own and hand back where
  // they stopped.
  std::uint8_t* Next() const { return next_; }
  std::uint8_t* End() const { return end_; }
  PathChoice Paths() const { return paths_; }
  void MoveTo(std::uint8_t* next) { next_ = next; }

  // A stream that ended early leaves the rest of the frame black, including
  // whatever chunked writing put past the last run.
  void ClearRest() { std::memset(next_, 0, std::size_t(end_ - next_)); }

 private:
  std::uint8_t* const begin_;
  std::uint8_t* next_;
  std::uint8_t* const end_;
  const PathChoice paths_;
};

// An output that stores nothing and only counts the frame's pixels down, for
// a decode that is wanted for its report alone. It runs the exact loops that
// a real output runs; the fast paths a real output takes first never meet an
// early end or a run past the frame (they leave those to the exact loops), so
// the report cannot differ from a real decode's.
class Tally {
 public:
  explicit Tally(std::int64_t pixels) : pixels_(std::uint64_t(pixels)), room_(std::uint64_t(pixels)) {}

  bool Full() const { return room_ == 0; }
  std::size_t Room() const { return std::size_t(room_); }
  std::int64_t Written() const { return std::int64_t(pixels_ - room_); }
  void Repeat(std::uint32_t, std::size_t count) { room_ -= std::min<std::uint64_t>(count, room_); }
  static std::uint32_t Pack(std::uint16_t) { return 0; }
  void ClearRest() {}

 private:
  const std::uint64_t pixels_;
  std::uint64_t room_;
};

// An output of palette indices, one byte a pixel, for showing and keying
// the values a paletted frame stores. Pairs are read one at a time: this is
// not a path that frames are stepped on.
class Indices {
 public:
  Indices(std::span<std::uint8_t> out, std::int64_t pixels)
      : begin_(out.data()),
        next_(out.data()),
        end_(out.data() + std::min<std::int64_t>(pixels, std::int64_t(out.size()))) {}

  bool Full() const { return next_ == end_; }
  std::size_t Room() const { return std::size_t(end_ - next_); }
  std::int64_t Written() const { return next_ - begin_; }
  void Repeat(std::uint32_t index, std::size_t count) {
    count = std::min(count, Room());
    std::memset(next_, int(index), count);
    next_ += count;
  }
  void ClearRest() { std::memset(next_, 0, Room()); }
  std::uint8_t* End() const { return end_; }

 private:
  std::uint8_t* const begin_;
  std::uint8_t* next_;
  std::uint8_t* const end_;
};

// The fast paths write runs by whole chunks of kChunkPixels pixels and may
// write up to two chunks past the run's end; the next run overwrites those
// bytes. So they run only while the frame has room for the run and two
// chunks more.
// (In parentheses, since clang-format takes a variable template's `a * B`
// for a pointer declaration.)
template <int Bytes>
constexpr std::size_t kChunkBytes = (kChunkPixels * Bytes);

template <int Bytes>
bool RoomForRun(const std::uint8_t* out, const std::uint8_t* end, std::size_t pixels) {
  return std::size_t(end - out) >= pixels * Bytes + 2 * kChunkBytes<Bytes>;
}

// `count` copies of the chunk's pixel from `out`; returns the run's end.
// Runs of a few dozen pixels are the common case: two chunks go out before
// any test of the run's length, so that such a run costs no branch that
// depends on its length.
template <int Bytes>
inline std::uint8_t* FillRun(std::uint8_t* out, const PixelChunk<Bytes>& chunk, std::size_t count) {
  std::uint8_t* const stop = out + count * Bytes;
  std::memcpy(out, chunk.bytes, kChunkBytes<Bytes>);
  std::memcpy(out + kChunkBytes<Bytes>, chunk.bytes, kChunkBytes<Bytes>);
  for (std::uint8_t* p = out + 2 * kChunkBytes<Bytes>; p < stop; p += kChunkBytes<Bytes>) {
    std::memcpy(p, chunk.bytes, kChunkBytes<Bytes>);
  }
  return stop;
}

// The same for runs that are mostly a single pixel: one 16-byte store first.
template <int Bytes>
inline std::uint8_t* FillShortRun(std::uint8_t* out, const PixelChunk<Bytes>& chunk, std::size_t count) {
  std::uint8_t* const stop = out + count * Bytes;
  std::memcpy(out, chunk.bytes, 16);
  if (stop > out + 16) {
    std::memcpy(out + 16, chunk.bytes + 16, kChunkBytes<Bytes> - 16);
    for (std::uint8_t* p = out + kChunkBytes<Bytes>; p < stop; p += kChunkBytes<Bytes>) {
      std::memcpy(p, chunk.bytes, kChunkBytes<Bytes>);
    }
  }
  return stop;
}

// Converts up to `count` pixel words from the stream; false when the stream
// ends first. A word split across the stream's buffer is read on its own.
template <int Bytes>
bool CopyWords(FileStream& file, Output<Bytes>& out, std::size_t count) {
  count = std::min(count, out.Room());
  while (count > 0) {
    if (file.Buffered() < 2) {
      std::uint16_t word;
      if (!file.ReadWord(word)) return false;
      out.Repeat(PackWord<Bytes>(word), 1);
      --count;
      continue;
    }
    const std::size_t run = std::min(count, file.Buffered() / 2);
    out.Convert(file.Cursor(), run);
    file.Skip(run * 2);
    count -= run;
  }
  return true;
}

bool CopyWords(FileStream& file, Tally& out, std::size_t count) {
  count = std::min(count, out.Room());
  const std::size_t got = file.Discard(count * 2);
  out.Repeat(0, got / 2);
  return got == count * 2;
}

// The stream ended before the frame was full.
template <class Out>
void EndEarly(Out& out, DecodeReport& report) {
  report.endedEarly = true;
  report.pixelsDecoded = out.Written();
  out.ClearRest();
}

// One coded run read word by word, written exactly. A run that would pass the
// frame's end is cut there, but its words are still consumed, so the stream
// stands after the run as its coding says. False when the stream ends first.
template <class Out>
bool DecodeRunExactly(FileStream& file, Out& out, DecodeReport& report) {
  std::uint16_t code;
  if (!file.ReadWord(code)) return false;
  const std::int16_t k = static_cast<std::int16_t>(code);
  if (k >= 0) {
    std::uint16_t word;
    if (!file.ReadWord(word)) return false;
    if (std::size_t(k) > out.Room()) report.runCut = true;
    out.Repeat(Out::Pack(word), std::size_t(k));
    return true;
  }
  if (k == INT16_MIN) return true;  // 0x8000 stands alone: nothing follows, nothing is written
  const std::size_t count = std::size_t(-int(k));
  if (count > out.Room()) report.runCut = true;
  const std::size_t written = std::min(count, out.Room());
  if (!CopyWords(file, out, written)) return false;
  const std::size_t skipped = (count - written) * 2;
  return file.Discard(skipped) == skipped;
}

// Coded runs straight from the stream's buffer, for as long as the buffer
// holds the whole run and the frame has room for it and a chunk. `Runs`
// writes the runs: Fill lays down a repeat run as FillRun does, Convert
// converts a literal run's chunks as ConvertWordChunks does.
template <int Bytes, class Runs>
void DecodeRunsFast(FileStream& file, Output<Bytes>& frame) {
  const std::uint8_t* in = file.Cursor();
  const std::uint8_t* const inEnd = in + file.Buffered();
  std::uint8_t* out = frame.Next();
  std::uint8_t* const end = frame.End();
  const PathChoice paths = frame.Paths();
  // A literal run is converted by whole chunks, two at least, reading up to
  // two chunks of words past its end.
  constexpr std::size_t kOverread = 2 * kChunkPixels * 2;
  while (inEnd - in >= 4) {
    const std::int16_t k = static_cast<std::int16_t>(LoadWord(in));
    if (k >= 0) {
      if (!RoomForRun<Bytes>(out, end, std::size_t(k))) break;
      out = Runs::Fill(out, PackWord<Bytes>(LoadWord(in + 2)), std::size_t(k));
      in += 4;
    } else if (k != INT16_MIN) {
      const std::size_t count = std::size_t(-int(k));
      if (std::size_t(inEnd - in) < 2 + count * 2 + kOverread || !RoomForRun<Bytes>(out, end, count)) break;
      Runs::Convert(in + 2, out, std::max<std::size_t>(2, (count + kChunkPixels - 1) / kChunkPixels), paths);
      out += count * Bytes;
      in += 2 + count * 2;
    } else {
      in += 2;
    }
  }
  file.Skip(std::size_t(in - file.Cursor()));
  frame.MoveTo(out);
}

template <int Bytes>
struct PortableRuns {
  static std::uint8_t* Fill(std::uint8_t* out, std::uint32_t pixel, std::size_t count) {
    return FillRun(out, ChunkOf<Bytes>(pixel), count);
  }
  static void Convert(const std::uint8_t* in, std::uint8_t* out, std::size_t chunks, PathChoice paths) {
    ConvertWordChunks<Bytes>(in, out, chunks, paths);
  }
};

#if NOXA_WASM_VERSIONS
// A literal run of 16-bit pixels copied in place, two chunks before any test
// of its length: in WebAssembly the call and the loop cost more than the copy
// of a short run (the other depths keep their conversion).
struct WasmRuns16 : PortableRuns<2> {
  static void Convert(const std::uint8_t* in, std::uint8_t* out, std::size_t chunks, PathChoice) {
    const v128_t a = wasm_v128_load(in), b = wasm_v128_load(in + 16), c = wasm_v128_load(in + 32),
                 d = wasm_v128_load(in + 48);
    wasm_v128_store(out, a);
    wasm_v128_store(out + 16, b);
    wasm_v128_store(out + 32, c);
    wasm_v128_store(out + 48, d);
    for (std::size_t i = 2; i < chunks; ++i) {
      wasm_v128_store(out + 32 * i, wasm_v128_load(in + 32 * i));
      wasm_v128_store(out + 32 * i + 16, wasm_v128_load(in + 32 * i + 16));
    }
  }
};
#endif

// Runs in wide blocks, where the processor has them, for as long as the
// stream's buffer and the frame's room allow.
template <int Bytes>
void DecodeRunBlocks(FileStream& file, Output<Bytes>& frame, CodedRunDecoder blocks) {
  const RunCursor at = blocks({file.Cursor(), frame.Next()}, file.Cursor() + file.Buffered(), frame.End());
  file.Skip(std::size_t(at.in - file.Cursor()));
  frame.MoveTo(at.out);
}

template <int Bytes>
void DecodeRunsFast(FileStream& file, Output<Bytes>& frame) {
  // Only 24 bits has blocks; the call alone, at the other depths, keeps the
  // fast loops' cursor out of registers.
  if constexpr (Bytes == 3) {
    if (const CodedRunDecoder blocks = CodedRunDecoderFor(Bytes, frame.Paths())) DecodeRunBlocks(file, frame, blocks);
  }
#if NOXA_WASM_VERSIONS
  if constexpr (Bytes == 2) {
    if (UseWidePath(WidePath::WasmSimd128, frame.Paths())) return DecodeRunsFast<2, WasmRuns16>(file, frame);
  }
#endif
  DecodeRunsFast<Bytes, PortableRuns<Bytes>>(file, frame);
}

void DecodeRunsFast(FileStream&, Tally&) {}

template <class Out>
void Decode16(FileStream& file, Out& out, bool coded, DecodeReport& report) {
  if (!coded) {
    if (!CopyWords(file, out, out.Room())) EndEarly(out, report);
    return;
  }
  while (!out.Full()) {
    DecodeRunsFast(file, out);
    if (out.Full()) return;
    if (!DecodeRunExactly(file, out, report)) return EndEarly(out, report);
  }
}

// Every palette entry as a chunk of its pixel at the output depth.
template <int Bytes>
struct PaletteChunks {
  explicit PaletteChunks(const Palette& palette) {
    for (int i = 0; i < 256; ++i)
      chunks[i] = ChunkOf<Bytes>(PackBgr<Bytes>(PaletteEntryToBgr(palette, std::uint8_t(i))));
  }
  PixelChunk<Bytes> chunks[256];
};

// (count, index) pairs straight from the stream's buffer. No pair runs
// past 255 pixels, so a batch of pairs is checked against the frame's room
// once, not pair by pair.
template <int Bytes>
void DecodePairsFast(FileStream& file, Output<Bytes>& frame, const PaletteChunks<Bytes>& colours) {
  constexpr std::size_t kLongestRun = std::size_t{255} * Bytes;
  const std::uint8_t* in = file.Cursor();
  const std::uint8_t* const inEnd = in + file.Buffered();
  std::uint8_t* out = frame.Next();
  std::uint8_t* const end = frame.End();
  for (;;) {
    const std::size_t room = std::size_t(end - out);
    const std::size_t safe = room < kChunkBytes<Bytes> ? 0 : (room - kChunkBytes<Bytes>) / kLongestRun;
    const std::size_t pairs = std::min(std::size_t(inEnd - in) / 2, safe);
    if (pairs == 0) break;
    for (const std::uint8_t* const stop = in + 2 * pairs; in != stop; in += 2) {
      out = FillShortRun(out, colours.chunks[in[1]], in[0]);
    }
  }
  file.Skip(std::size_t(in - file.Cursor()));
  frame.MoveTo(out);
}

// Pairs in wide blocks, where the processor has them, for as long as the
// stream's buffer and the frame's room allow.
template <int Bytes>
void DecodePairBlocks(FileStream& file, Output<Bytes>& frame, PairBlockDecoder blocks, const PairTables& tables) {
  if (blocks == nullptr) return;
  const PairCursor at = blocks({file.Cursor(), frame.Next()}, file.Cursor() + file.Buffered(), frame.End(), tables);
  file.Skip(std::size_t(at.in - file.Cursor()));
  frame.MoveTo(at.out);
}

// One pair read and written exactly; false when the stream ends first.
template <class Out, class Colour>
bool DecodePairExactly(FileStream& file, Out& out, Colour colour, DecodeReport& report) {
  std::uint8_t count, index;
  if (!file.ReadByte(count) || !file.ReadByte(index)) return false;
  if (count > out.Room()) report.runCut = true;
  out.Repeat(colour(index), count);
  return true;
}

template <int Bytes>
void Decode8(FileStream& file, Output<Bytes>& out, const Palette& palette, DecodeReport& report) {
  const PaletteChunks<Bytes> colours(palette);
  const PairBlockDecoder blocks = PairBlockDecoderFor(Bytes, out.Paths());
  const PairTables tables(palette, Bytes);
  const auto colour = [&colours](std::uint8_t index) { return ChunkPixel(colours.chunks[index]); };
  while (!out.Full()) {
    DecodePairBlocks(file, out, blocks, tables);
    DecodePairsFast(file, out, colours);
    if (!DecodePairExactly(file, out, colour, report)) return EndEarly(out, report);
  }
}

void Decode8(FileStream& file, Tally& out, const Palette&, DecodeReport& report) {
  const auto colour = [](std::uint8_t) { return 0u; };
  while (!out.Full()) {
    if (!DecodePairExactly(file, out, colour, report)) return EndEarly(out, report);
  }
}

void Decode8(FileStream& file, Indices& out, DecodeReport& report) {
  const auto index = [](std::uint8_t value) { return std::uint32_t(value); };
  while (!out.Full()) {
    if (!DecodePairExactly(file, out, index, report)) return EndEarly(out, report);
  }
}

template <class Out>
void DecodeInto(FileStream& file, const FrameSet& set, bool coded, Out& out, DecodeReport& report) {
  if (set.video == kVideo16) {
    Decode16(file, out, coded, report);
  } else {
    Decode8(file, out, set.palette, report);
  }
}

// Decodes into `pixels` at `Bytes` bytes a pixel; returns how many bytes of
// it the frame covers, all of them written (decoded, or cleared after an
// early end). Each output is a function of its own, with its output a local
// of that function: folded together, or reached through a reference, the
// fast loops keep their cursor in memory and lose a fifth of their speed.
template <int Bytes>
[[gnu::noinline]] std::size_t DecodeAs(FileStream& file, const FrameSet& set, bool coded, std::int64_t pixels,
                                       std::span<std::uint8_t> buffer, PathChoice paths, DecodeReport& report) {
  Output<Bytes> out(buffer, pixels, paths);
  DecodeInto(file, set, coded, out, report);
  return std::size_t(out.End() - buffer.data());
}

std::size_t DecodePixels(FileStream& file, const FrameSet& set, bool coded, std::int64_t pixels,
                         const FrameDestination& to, DecodeReport& report) {
  switch (to.format) {
    case PixelFormat::Rgb565: return DecodeAs<2>(file, set, coded, pixels, to.pixels, to.paths, report);
    case PixelFormat::Bgr24: return DecodeAs<3>(file, set, coded, pixels, to.pixels, to.paths, report);
    case PixelFormat::Bgrx32: return DecodeAs<4>(file, set, coded, pixels, to.pixels, to.paths, report);
    case PixelFormat::Index8:
      if (set.video == kVideo8) {
        Indices out(to.pixels, pixels);
        Decode8(file, out, report);
        return std::size_t(out.End() - to.pixels.data());
      }
      break;  // 16-bit words hold no palette index: read for the report, left 0
    case PixelFormat::Rgb24:
    case PixelFormat::Rgba32:  // widened from the stored values by DecodePicture, never here
    case PixelFormat::None: break;
  }
  Tally tally(pixels);
  DecodeInto(file, set, coded, tally, report);
  return 0;
}

// Pixels in a width x height frame; 0 when a side is 0 or below.
std::int64_t PixelCount(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  return std::int64_t(width) * height;
}

}  // namespace

DecodeReport DecodeFrame(FileStream& file, const FrameSet& set, PixelStream stream, const FrameDestination& to) {
  DecodeReport report;
  const std::int64_t pixels = PixelCount(to.width, to.height);
  std::size_t written = 0;
  if (set.video != kVideo16 && set.video != kVideo8) {
    report.noDecoder = true;
  } else if (pixels > 0) {
    // Reading on from wherever the file stood would put another frame's
    // bytes in this one.
    if (!file.Seek(stream.offset) || stream.offset >= file.Size()) {
      report.streamOutsideFile = true;
    } else {
      const std::int64_t start = file.Tell();
      written = DecodePixels(file, set, stream.coded, pixels, to, report);
      report.bytesRead = file.Tell() - start;
      if (!report.endedEarly) report.pixelsDecoded = pixels;
    }
  }
  std::fill(to.pixels.begin() + std::ptrdiff_t(written), to.pixels.end(), std::uint8_t{0});
  return report;
}

}  // namespace noxa
