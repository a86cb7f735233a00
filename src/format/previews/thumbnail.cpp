/*
 * Makes one thumbnail from a file. The box is checked and the container read. The first frame with
 * pixels is chosen and checked against the pixel limit, then decoded at 24 bits and passed to
 * ScaleToFit. Every refusal goes through Refused, so a result holds either a picture or a
 * sentence, not both. The path overload opens the file before checking the box; the stream
 * overload checks the box before reading anything.
 */
#include "format/previews/thumbnail.h"
#include "format/reading/frame_set_reader.h"

#include <cstdarg>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "format/containers/frame_set.h"
#include "format/decoding/decoders.h"
#include "format/decoding/frame_decode.h"
#include "format/reading/open_container.h"

namespace noxa {
namespace {

// Checked against its arguments as printf's formats are.
[[gnu::format(printf, 1, 2)]] ThumbnailResult Refused(const char* format, ...) {
  // vsnprintf cuts longer messages to 199 characters, and the string is built from the terminated
  // buffer.
  char text[200];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return {{}, text};
}

std::optional<int> FirstFrameWithPixels(const FrameSet& set) {
  for (int i = 0; i < FrameCountOf(set); ++i) {
    const FrameEntry frame = FrameOf(set, i);
    // A frame of 0 x 0, or with a negative side, is skipped, so a set whose first frames are empty
    // still gets its picture from a later one.
    if (frame.width > 0 && frame.height > 0) return i;
  }
  return std::nullopt;
}

// Empty when the frame's stream was whole; otherwise what was wrong with it.
std::string StreamProblem(const DecodeReport& report) {
  // The flags are checked in this order, so when several are set only the first is named.
  if (report.noDecoder) return "its VIDEO value has no decoder";
  if (report.streamOutsideFile) return "its pixel data lies outside the file";
  if (report.endedEarly) return "its pixel data is cut short";
  return "";
}

bool BoxAllowed(int box) { return box >= 1 && box <= kThumbnailMaxBox; }

ThumbnailResult BoxRefused(int box) { return Refused("size %d is not between 1 and %d", box, kThumbnailMaxBox); }

// The first frame with pixels of an opened set, decoded once at 24 bits and
// fitted into the box.
ThumbnailResult ThumbnailOf(FileStream& file, const FrameSet& set, int box, std::int64_t maxPixels) {
  if (set.container == ImageFormat::None) return Refused("not a TBF, TGP or TAF file");
  const std::optional<int> index = FirstFrameWithPixels(set);
  if (!index) return Refused("holds no picture: no frame has pixels");
  const FrameEntry frame = FrameOf(set, *index);
  // The product is taken in 64 bits because 65536 x 65536 would overflow an int. The check comes
  // before the decode, so an oversized frame is never allocated.
  if (std::int64_t(frame.width) * frame.height > maxPixels) {
    return Refused("frame %d is %d x %d, more than the %lld pixels a thumbnail decodes", *index, frame.width,
                   frame.height, static_cast<long long>(maxPixels));
  }
  // A thumbnail is a PNG, so in true colour.
  const DecodedPicture decoded = DecodePicture(file, set, frame, PixelFormat::Rgb24);
  if (!decoded) return Refused("frame %d is too large to decode", *index);
  const std::string problem = StreamProblem(decoded.report);
  if (!problem.empty()) return Refused("damaged: frame %d cannot be shown whole, %s", *index, problem.c_str());
  return {ScaleToFit(decoded.picture, box), {}};
}

}  // namespace

ThumbnailResult MakeThumbnail(FileStream& file, int box, std::int64_t maxPixels) {
  if (!BoxAllowed(box)) return BoxRefused(box);
  // A bad box is refused before ReadFrameSet, so no byte of the file is read for it.
  return ThumbnailOf(file, ReadFrameSet(file), box, maxPixels);
}

ThumbnailResult MakeThumbnail(const std::string& path, int box, std::int64_t maxPixels) {
  OpenedContainer opened = OpenContainer(path);
  if (!opened.file) return {{}, opened.FailureText()};
  if (!BoxAllowed(box)) return BoxRefused(box);
  return ThumbnailOf(*opened.file, opened.set, box, maxPixels);
}

}  // namespace noxa
