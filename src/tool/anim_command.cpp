// noxatool anim: the frames of a file as an animated WebP or GIF, on a
// canvas of the largest frame, each frame at its top left as sheet places
// them.

#include <QCommandLineParser>
#include <algorithm>

#include "encoders/animation.h"
#include "tool/command_line.h"
#include "tool/commands.h"
#include "encoders/frame_image.h"
#include "tool/frame_selection.h"
#include "format/container_info.h"
#include "tool/transparent_colour.h"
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

std::optional<int> NumberIn(const QString& text, int lowest, int highest) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < lowest || value > highest) return std::nullopt;
  return value;
}

struct Options {
  QCommandLineOption output{{"o", "output"}, "The animation to write: its name ends in .webp or .gif.", "OUT"};
  QCommandLineOption fps{"fps", "Frames per second, 1 to 60 (default 12).", "N", "12"};
  QCommandLineOption frames{"frames", "Frames to show, e.g. 0-9,12 (default: all).", "LIST"};
  QCommandLineOption scale{"scale", "Enlarge every pixel to N x N, 1 to 16 (default 1).", "N", "1"};
  QCommandLineOption loop{"loop", "Times the animation plays, 0 for ever (default 0).", "N", "0"};
  QCommandLineOption dither{"dither", "GIF: dither the frames whose colours are reduced."};
  QCommandLineOption transparent = TransparentOption(
      "Pixels of COLOR (#ff00ff, 255,0,255 or a name; compared at 5-6-5 precision) become fully transparent.");
};

// Each wrong argument is named on its own; returns false after reporting it.
bool ReadOptions(const QCommandLineParser& parser, const Options& o, AnimOptions& options) {
  const auto refuse = [](const QString& what) { return ReportError("anim", what), false; };
  if (parser.positionalArguments().size() != 1) return refuse("takes one FILE");
  options.file = parser.positionalArguments().front();
  if (!parser.isSet(o.output)) return refuse("-o OUT.webp or -o OUT.gif is required");
  options.output = parser.value(o.output);
  const bool gif = options.output.endsWith(".gif", Qt::CaseInsensitive);
  if (!gif && !options.output.endsWith(".webp", Qt::CaseInsensitive)) {
    return refuse("-o OUT must end in .webp or .gif");
  }
  options.kind = gif ? AnimKind::Gif : AnimKind::Webp;
  const auto fps = NumberIn(parser.value(o.fps), 1, 60);
  if (!fps) return refuse("--fps takes a whole number from 1 to 60");
  const auto scale = NumberIn(parser.value(o.scale), 1, 16);
  if (!scale) return refuse("--scale takes a whole number from 1 to 16");
  const auto loop = NumberIn(parser.value(o.loop), 0, 65535);
  if (!loop) return refuse("--loop takes a whole number from 0 (for ever) to 65535");
  options.fps = *fps, options.scale = *scale, options.loop = *loop;
  if (parser.isSet(o.frames)) {
    const auto selection = FrameSelection::Parse(parser.value(o.frames).toStdString());
    if (!selection) return refuse("--frames takes a list such as 0-9,12");
    options.frames = *selection;
  }
  options.dither = parser.isSet(o.dither);
  return ReadTransparentOption(parser, o.transparent, "anim", options.transparent);
}

// Exit code 2 for anything the user has to change.
std::optional<AnimOptions> ParseAnimOptions(const QStringList& arguments, int& exitCode) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Makes an animated WebP (lossless: every pixel as export writes it) or GIF of the frames of FILE, each at "
      "the top left of a canvas of the largest frame, transparent around it. A GIF frame of 256 colours or fewer "
      "is exact; one of more is reduced to 255 colours. A GIF's clock ticks in hundredths of a second and "
      "players slow down faster frames, so a GIF plays at most 50 frames per second. WebP joins a frame equal "
      "to the one before it into one longer frame.");
  const Options o;
  parser.addOptions({o.output, o.fps, o.frames, o.scale, o.loop, o.dither, o.transparent});
  parser.addPositionalArgument("FILE", "A TBF, TGP or TAF file.");
  if (auto exit = ParseOrExit(parser, "anim", arguments, 1)) {
    exitCode = *exit;
    return std::nullopt;
  }
  AnimOptions options;
  if (!ReadOptions(parser, o, options)) {
    exitCode = kExitUsage;
    return std::nullopt;
  }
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
    QImage frame = FrameImage(info, info.frames[std::size_t(chosen[std::size_t(index)])].entry);
    if (options->transparent && !frame.isNull()) MakeTransparent(frame, *options->transparent);
    return Enlarge(frame, options->scale);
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
