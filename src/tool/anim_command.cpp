// noxatool anim: the frames of a file as an animated WebP or GIF, on a
// canvas of the largest frame, each frame at its top left as sheet places
// them.

#include <QCommandLineParser>
#include <algorithm>

#include "tool/animation.h"
#include "tool/command_line.h"
#include "tool/commands.h"
#include "tool/frame_image.h"
#include "tool/frame_selection.h"
#include "tool/frame_source.h"
#include "viewer/pixel_buffer.h"

namespace noxa::tool {
namespace {

enum class AnimKind { Webp, Gif };

struct AnimOptions {
  QString file, output;
  AnimKind kind = AnimKind::Webp;
  FrameSelection frames;
  int fps = 12, scale = 1, loop = 0;
  bool dither = false;
};

// The largest side each format can hold.
int LargestSide(AnimKind kind) { return kind == AnimKind::Webp ? 16383 : 65535; }

// Nearest neighbour: every pixel becomes a `scale` x `scale` block.
QImage Enlarge(const QImage& frame, int scale) {
  if (scale == 1 || frame.isNull()) return frame;
  QImage large(frame.width() * scale, frame.height() * scale, QImage::Format_RGB32);
  if (large.isNull()) return {};
  for (int y = 0; y < large.height(); ++y) {
    const auto* source = reinterpret_cast<const QRgb*>(frame.constScanLine(y / scale));
    auto* row = reinterpret_cast<QRgb*>(large.scanLine(y));
    for (int x = 0; x < large.width(); ++x) row[x] = source[x / scale];
  }
  return large;
}

std::optional<int> NumberIn(const QString& text, int lowest, int highest) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < lowest || value > highest) return std::nullopt;
  return value;
}

// Exit code 2 and a message for anything the user has to change.
std::optional<AnimOptions> ParseAnimOptions(const QStringList& arguments, int& exitCode) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Makes an animated WebP (lossless: every pixel as export writes it) or GIF of the frames of FILE, each at "
      "the top left of a canvas of the largest frame, transparent around it. A GIF frame of 256 colours or fewer "
      "is exact; one of more is reduced to 255 colours. A GIF's clock ticks in hundredths of a second and "
      "players slow down faster frames, so a GIF plays at most 50 frames per second. WebP joins a frame equal "
      "to the one before it into one longer frame.");
  const QCommandLineOption output({"o", "output"}, "The animation to write: its name ends in .webp or .gif.",
                                  "OUT");
  const QCommandLineOption fps("fps", "Frames per second, 1 to 60 (default 12).", "N", "12");
  const QCommandLineOption frames("frames", "Frames to show, e.g. 0-9,12 (default: all).", "LIST");
  const QCommandLineOption scale("scale", "Enlarge every pixel to N x N, 1 to 16 (default 1).", "N", "1");
  const QCommandLineOption loop("loop", "Times the animation plays, 0 for ever (default 0).", "N", "0");
  const QCommandLineOption dither("dither", "GIF: dither the frames whose colours are reduced.");
  parser.addOptions({output, fps, frames, scale, loop, dither});
  parser.addPositionalArgument("FILE", "A TBF, TGP or TAF file.");
  if (auto exit = ParseOrExit(parser, "anim", arguments, 1)) {
    exitCode = *exit;
    return std::nullopt;
  }
  exitCode = kExitUsage;
  AnimOptions options;
  const QString out = parser.value(output);
  const auto rate = NumberIn(parser.value(fps), 1, 60);
  const auto factor = NumberIn(parser.value(scale), 1, 16);
  const auto times = NumberIn(parser.value(loop), 0, 65535);
  const auto selection =
      parser.isSet(frames) ? FrameSelection::Parse(parser.value(frames).toStdString()) : FrameSelection();
  const bool named = out.endsWith(".webp", Qt::CaseInsensitive) || out.endsWith(".gif", Qt::CaseInsensitive);
  if (!parser.isSet(output) || !named || !rate || !factor || !times || !selection ||
      parser.positionalArguments().size() != 1) {
    ReportError("anim",
                "takes one FILE, -o OUT.webp or OUT.gif, --fps 1 to 60, --scale 1 to 16, --loop 0 to 65535 and "
                "--frames such as 0-9,12");
    return std::nullopt;
  }
  options.file = parser.positionalArguments().front();
  options.output = out;
  options.kind = out.endsWith(".gif", Qt::CaseInsensitive) ? AnimKind::Gif : AnimKind::Webp;
  options.frames = *selection;
  options.fps = *rate;
  options.scale = *factor;
  options.loop = *times;
  options.dither = parser.isSet(dither);
  return options;
}

std::vector<int> ChosenFrames(const ContainerInfo& info, const FrameSelection& selection) {
  std::vector<int> chosen;
  for (int i = 0; i < int(info.frames.size()); ++i) {
    if (selection.Contains(i)) chosen.push_back(i);
  }
  return chosen;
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

int RunAnim(const QStringList& arguments) {
  int exitCode = kExitOk;
  const std::optional<AnimOptions> options = ParseAnimOptions(arguments, exitCode);
  if (!options) return exitCode;

  ContainerInfo info = InspectContainer(options->file.toStdString());
  if (!info.file || info.set.container == ImageFormat::None) {
    ReportError(options->file, QString::fromStdString(info.problems.front()));
    return kExitSomeFailed;
  }
  const std::vector<int> chosen = ChosenFrames(info, options->frames);
  if (chosen.empty()) {
    ReportError(options->file, "no frame to animate: the file has none, or --frames picks none of them");
    return kExitSomeFailed;
  }
  Animation animation;
  if (!SizeCanvas(info, chosen, *options, animation)) {
    ReportError(options->file, "the animation would be too large; try a smaller --scale");
    return kExitSomeFailed;
  }
  animation.fps = options->fps;
  animation.loop = options->loop;
  animation.dither = options->dither;
  animation.frameCount = int(chosen.size());
  animation.frame = [&](int index) {
    return Enlarge(FrameImage(info, info.frames[std::size_t(chosen[std::size_t(index)])].entry), options->scale);
  };
  std::string error;
  const std::string out = options->output.toStdString();
  if (!(options->kind == AnimKind::Gif ? WriteGifAnimation(animation, out, error)
                                       : WriteWebpAnimation(animation, out, error))) {
    ReportError(options->output, QString::fromStdString(error));
    return kExitSomeFailed;
  }
  if (info.Damaged()) {
    ReportError(options->file, "damaged; the animation shows what could be read");
    return kExitSomeFailed;
  }
  return kExitOk;
}

}  // namespace noxa::tool
