/*
 * Makes a thumbnail of a container's first frame that has pixels, or refuses with a reason.
 * MakeThumbnail checks the box size, reads the frame set and picks the frame. It bounds the
 * frame's pixel count by maxPixels and decodes it whole at 24 bits through DecodeWholeFrame.
 * StreamProblem turns the decode report into words, and only a frame decoded whole reaches
 * ScaleToFit. Every refusal comes from Refused, which pairs an empty picture with the text.
 */
#include "format/thumbnail.h"

#include <cstdarg>
#include <cstdio>
#include <optional>
#include <vector>

#include "format/decoders.h"
#include "format/frame_set.h"
#include "format/pixel_buffer.h"

namespace noxa {
namespace {

// Checked against its arguments as printf's formats are.
[[gnu::format(printf, 1, 2)]] ThumbnailResult Refused(const char* format, ...) {
  // A longer message is cut by vsnprintf to fit these 200 bytes and still ends in a terminator.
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
    // A frame with zero width or height holds no pixels to show and is passed over.
    if (frame.width > 0 && frame.height > 0) return i;
  }
  return std::nullopt;
}

// Empty when the frame's stream was whole; otherwise what was wrong with it.
std::string StreamProblem(const DecodeReport& report) {
  if (report.noDecoder) return "its VIDEO value has no decoder";
  if (report.streamOutsideFile) return "its pixel data lies outside the file";
  if (report.endedEarly) return "its pixel data is cut short";
  return "";
}

// The one place a thumbnail decodes: the frame at 24 bits, every pixel set,
// straight into the image, so that the frame is held once.
std::optional<BgrPicture> DecodeWholeFrame(FileStream& file, const FrameSet& set, const FrameEntry& frame,
                                           DecodeReport& report) {
  // Checked before the vector is sized, so a size FrameSizeAllowed refuses never reaches the
  // allocation.
  if (!FrameSizeAllowed(frame.width, frame.height)) return std::nullopt;
  BgrPicture image{frame.width, frame.height,
                   std::vector<std::uint8_t>(std::size_t(FrameBytes(frame.width, frame.height, 3)))};
  report = DecodeFrame(file, set, StreamOf(frame), {PixelFormat::Bgr24, frame.width, frame.height, image.bgr});
  return image;
}

}  // namespace

ThumbnailResult MakeThumbnail(FileStream& file, int box, std::int64_t maxPixels) {
  if (box < 1 || box > kThumbnailMaxBox) return Refused("size %d is not between 1 and %d", box, kThumbnailMaxBox);
  const FrameSet set = ReadFrameSet(file);
  if (set.container == ImageFormat::None) return Refused("not a TBF, TGP or TAF file");
  const std::optional<int> index = FirstFrameWithPixels(set);
  if (!index) return Refused("holds no picture: no frame has pixels");
  const FrameEntry frame = FrameOf(set, *index);
  // Widened to 64 bits so the product cannot overflow int: 50000 x 50000 is 2.5e9 pixels. It is
  // refused here, before any buffer is made.
  if (std::int64_t(frame.width) * frame.height > maxPixels) {
    return Refused("frame %d is %d x %d, more than the %lld pixels a thumbnail decodes", *index, frame.width,
                   frame.height, static_cast<long long>(maxPixels));
  }
  DecodeReport report;
  const std::optional<BgrPicture> decoded = DecodeWholeFrame(file, set, frame, report);
  if (!decoded) return Refused("frame %d is too large to decode", *index);
  const std::string problem = StreamProblem(report);
  // A damaged stream is refused rather than scaled, although the decoded image exists.
  if (!problem.empty()) return Refused("damaged: frame %d cannot be shown whole, %s", *index, problem.c_str());
  return {ScaleToFit(*decoded, box), {}};
}

}  // namespace noxa
