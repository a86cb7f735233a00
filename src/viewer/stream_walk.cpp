/*
 * Measures a frame's pixel stream by reading its codes without writing pixels. It starts at the
 * stream's current position and reports the bytes taken as the difference in Tell, so the file is
 * left after the stream. It also flags a file that ends early and a run that reaches past the
 * frame's last pixel.
 */
#include "viewer/stream_walk.h"

namespace noxa {
namespace {

// Skips `count` words; false when the file ends first.
bool SkipWords(FileStream& file, std::int64_t count) {
  std::uint16_t word;
  for (std::int64_t i = 0; i < count; ++i) {
    // Words are read one at a time, so running out of file is noticed at the exact word.
    if (!file.ReadWord(word)) return false;
  }
  return true;
}

}  // namespace

StreamReport InspectStream16(FileStream& file, std::int64_t pixels, int compressed) {
  StreamReport report;
  const std::int64_t start = file.Tell();
  std::int64_t done = 0;
  if (!compressed) {
    // Uncompressed data is only counted. For example, 100 pixels with 150 bytes left gives 75
    // available words, so 75 are taken, endedEarly is set and bytes is 150.
    const std::int64_t available = (file.Size() - start) / 2;
    const std::int64_t taken = pixels < available ? pixels : (available > 0 ? available : 0);
    report.endedEarly = taken < pixels;
    report.bytes = taken * 2;
    return report;
  }
  while (done < pixels) {
    std::uint16_t code, word;
    if (!file.ReadWord(code)) {
      report.endedEarly = true;
      break;
    }
    const std::int16_t k = static_cast<std::int16_t>(code);
    std::int64_t run = 0;
    // A non-negative code is followed by one word, the run's value. A code of 0 still consumes
    // that word, so the loop always advances through the file and ends at its end.
    if (k >= 0) {
      if (!file.ReadWord(word)) {
        report.endedEarly = true;
        break;
      }
      run = k;
    } else if (k != INT16_MIN) {
      run = -std::int64_t(k);
      // Only the words up to the frame's last pixel are skipped, so bytes stops there. For
      // example, with 3 pixels left and a code of -5, 3 words are skipped.
      const std::int64_t taken = run < pixels - done ? run : pixels - done;
      if (!SkipWords(file, taken)) {
        report.endedEarly = true;
        break;
      }
    }
    if (run > pixels - done) report.runPassesEnd = true;
    done += run;
  }
  report.bytes = file.Tell() - start;
  return report;
}

StreamReport InspectStream8(FileStream& file, std::int64_t pixels) {
  StreamReport report;
  const std::int64_t start = file.Tell();
  std::int64_t done = 0;
  while (done < pixels) {
    std::uint8_t count, index;
    if (!file.ReadByte(count) || !file.ReadByte(index)) {
      report.endedEarly = true;
      break;
    }
    // A count of 0 adds no pixels but still consumes its two bytes.
    if (count > pixels - done) report.runPassesEnd = true;
    done += count;
  }
  report.bytes = file.Tell() - start;
  return report;
}

}  // namespace noxa
