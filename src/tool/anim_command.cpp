// noxatool anim: the frames of a file as an animated WebP or GIF, on a
// canvas of the largest frame, each frame at its top left as sheet places
// them.

#include <algorithm>
#include <atomic>

#include "encoders/animation.h"
#include "tool/commands.h"
#include "encoders/frame_image.h"
#include "tool/interruption.h"
#include "tool/progress_line.h"
#include "tool_options/frame_selection.h"
#include "format/container_info.h"
#include "encoders/transparent_pixels.h"
#include "format/pixel_buffer.h"

namespace noxa::tool {
namespace {

enum class AnimKind { Webp, Gif };

struct AnimOptions {
  QString file, output;
  AnimKind kind = AnimKind::Webp;
  FrameSelection frames;
  int fps = 12, scale = 1, loop = 0;
  bool dither = false;
  bool overwrite = false;
  bool progressLines = false;
  std::optional<QRgb> transparent;
};

// The largest side each format can hold.
int LargestSide(AnimKind kind) { return kind == AnimKind::Webp ? 16383 : 65535; }

// Nearest neighbour: every pixel becomes a `scale` x `scale` block.
QImage Enlarge(const QImage& frame, int scale) {
  if (scale == 1 || frame.isNull()) return frame;
  QImage large(frame.width() * scale, frame.height() * scale, frame.format());
  if (large.isNull()) return {};
  for (int y = 0; y < large.height(); ++y) {
    const auto* source = reinterpret_cast<const QRgb*>(frame.constScanLine(y / scale));
    auto* row = reinterpret_cast<QRgb*>(large.scanLine(y));
    for (int x = 0; x < large.width(); ++x) row[x] = source[x / scale];
  }
  return large;
}

// Each wrong argument is named on its own; returns false after reporting it.
bool ReadOptions(const CommandLine& line, AnimOptions& options) {
  if (line.Positionals().size() != 1) return line.Refuse("takes one FILE");
  options.file = line.Positionals().front();
  if (!line.Read(kOutputRow, options.output)) return false;
  const bool gif = options.output.endsWith(".gif", Qt::CaseInsensitive);
  if (!gif && !options.output.endsWith(".webp", Qt::CaseInsensitive)) {
    return line.Refuse("-o OUT must end in .webp or .gif");
  }
  options.kind = gif ? AnimKind::Gif : AnimKind::Webp;
  if (!line.Read(kFpsRow, options.fps) || !line.Read(kScaleRow, options.scale) ||
      !line.Read(kLoopRow, options.loop) || !line.Read(kFramesRow, options.frames)) {
    return false;
  }
  options.dither = line.IsSet(kDitherRow);
  options.overwrite = line.IsSet(kOverwriteRow);
  options.progressLines = line.IsSet(kProgressRow);
  return line.Read(kTransparentRow, options.transparent);
}

// The canvas holds the largest of the chosen frames; an empty frame leaves
// it at least 1 x 1, the least an image can be.
bool SizeCanvas(const ContainerInfo& info, const std::vector<int>& chosen, const AnimOptions& options,
                Animation& animation) {
  std::int64_t width = 1, height = 1;
  for (int i : chosen) {
    width = std::max<std::int64_t>(width, std::int64_t(info.frames[std::size_t(i)].entry.width) * options.scale);
    height = std::max<std::int64_t>(height, std::int64_t(info.frames[std::size_t(i)].entry.height) * options.scale);
  }
  if (width > LargestSide(options.kind) || height > LargestSide(options.kind) ||
      width * height * 4 > kMaxPixelBufferBytes) {
    return false;
  }
  animation.width = int(width);
  animation.height = int(height);
  return true;
}

}  // namespace

int RunAnim(const CommandLine& line) {
  AnimOptions options;
  if (!ReadOptions(line, options)) return kExitUsage;

  ContainerInfo info = InspectContainer(options.file.toStdString());
  if (!info.file || info.set.container == ImageFormat::None) {
    ReportError(options.file, QString::fromStdString(info.problems.front()));
    return kExitSomeFailed;
  }
  const int frameCount = int(info.frames.size());
  const FrameSelection::Picked picked = options.frames.Pick(frameCount);
  if (!picked.missing.empty()) {
    ReportError(options.file, QString::fromStdString(MissingFramesText(picked.missing, frameCount)));
    if (picked.frames.empty()) return kExitUsage;
  }
  const std::vector<int>& chosen = picked.frames;
  if (chosen.empty()) {
    ReportError(options.file, "no frame to animate: the file has none, or --frames picks none of them");
    return kExitSomeFailed;
  }
  Animation animation;
  if (!SizeCanvas(info, chosen, options, animation)) {
    ReportError(options.file, "the animation would be too large; try a smaller --scale");
    return kExitSomeFailed;
  }
  animation.fps = options.fps;
  animation.loop = options.loop;
  animation.dither = options.dither;
  animation.overwrite = options.overwrite;
  animation.frameCount = int(chosen.size());
  // The encoders ask for the frames in order, so the frame asked for is the
  // number of frames done.
  std::atomic<int> framesDone{0};
  animation.frame = [&](int index) {
    framesDone = index;
    QImage frame = FrameImage(info, info.frames[std::size_t(chosen[std::size_t(index)])].entry);
    if (options.transparent && !frame.isNull()) MakeTransparent(frame, *options.transparent);
    return Enlarge(frame, options.scale);
  };
  CatchInterrupts();
  animation.stop = &InterruptFlag();
  std::string error;
  const std::string out = options.output.toStdString();
  MakeFolderFor(out);
  ProgressLine progress(options.progressLines,
                        [&] { return FramesText(framesDone.load(), animation.frameCount); });
  const bool written = options.kind == AnimKind::Gif ? WriteGifAnimation(animation, out, error)
                                                     : WriteWebpAnimation(animation, out, error);
  if (written) framesDone = animation.frameCount;
  progress.Finish();
  // An interrupt that came once the last frame was encoded was too late to
  // stop anything: the file is whole.
  if (!written && Interrupted()) return ReportInterrupted("anim", "nothing was written");
  if (!written) {
    ReportError(options.output, QString::fromStdString(error));
    return kExitSomeFailed;
  }
  if (info.Damaged()) ReportError(options.file, "damaged; the animation shows what could be read");
  if (!picked.missing.empty()) return kExitUsage;
  return info.Damaged() ? kExitSomeFailed : kExitDone;
}

}  // namespace noxa::tool
