// noxatool anim: the frames of a file as an animated WebP or GIF, on a
// canvas of the largest frame, each frame at its top left as sheet places
// them.

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>

#include "format/decoding/frame_decode.h"
#include "format/pixels/pixel_buffer.h"
#include "format/words/container_info.h"
#include "format/words/problem_text.h"
#include "image_files/animation.h"
#include "qt_images/image_output.h"
#include "qt_images/transparent_pixels.h"
#include "tool/commands.h"
#include "tool/interruption.h"
#include "tool/progress_line.h"
#include "tool_options/animation_plan.h"
#include "tool_options/frame_selection.h"

namespace noxa::tool {
using qt_images::TrueColourOf;
using qt_images::WriteWholeFile;

namespace {

using image_files::Animation;

// The parsed arguments of anim; ReadOptions overwrites jobs with the hardware thread count before
// --jobs is read.
struct AnimOptions {
  QString file, output;
  image_files::AnimationKind kind = image_files::AnimationKind::Webp;
  FrameSelection frames;
  int fps = 12, scale = 1, loop = 0;
  int jobs = 1;
  bool dither = false;
  bool overwrite = false;
  bool progressLines = false;
  std::optional<QRgb> transparent;
};

// Each wrong argument is named on its own; returns false after reporting it.
bool ReadOptions(const CommandLine& line, AnimOptions& options) {
  if (line.Positionals().size() != 1) return line.Refuse("takes one FILE");
  options.file = line.Positionals().front();
  if (!line.Read(kOutputRow, options.output)) return false;
  // The output's extension picks the format, ignoring case: "OUT.GIF" gives a GIF and "a.png" is
  // refused.
  const bool gif = options.output.endsWith(".gif", Qt::CaseInsensitive);
  if (!gif && !options.output.endsWith(".webp", Qt::CaseInsensitive)) {
    return line.Refuse("-o OUT must end in .webp or .gif");
  }
  options.kind = gif ? image_files::AnimationKind::Gif : image_files::AnimationKind::Webp;
  if (!line.Read(kFpsRow, options.fps) || !line.Read(kScaleRow, options.scale) || !line.Read(kLoopRow, options.loop) ||
      !line.Read(kFramesRow, options.frames)) {
    return false;
  }
  // hardware_concurrency may return 0, so the default is at least one job; a given --jobs replaces
  // it.
  options.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  if (!line.Read(kJobsRow, options.jobs)) return false;
  options.dither = line.IsSet(kDitherRow);
  options.overwrite = line.IsSet(kOverwriteRow);
  options.progressLines = line.IsSet(kProgressRow);
  // The colour is read last and its result is the whole result: a bad --transparent refuses the
  // command line.
  return line.Read(kTransparentRow, options.transparent);
}

}  // namespace

int RunAnim(const CommandLine& line) {
  AnimOptions options;
  if (!ReadOptions(line, options)) return kExitUsage;

  ContainerInfo info = ReadContainerInfo(options.file.toStdString());
  // A file that cannot be read, or has no recognised container, is reported by its first problem
  // and nothing is written.
  if (!info.file || info.set.container == ImageFormat::None) {
    ReportError(options.file, QString::fromStdString(info.problems.front()));
    return kExitSomeFailed;
  }
  const int frameCount = int(info.frames.size());
  const FrameSelection::Picked picked = options.frames.Pick(frameCount);
  // Frames named but beyond the file are reported; the rest are still animated and the exit code
  // becomes kExitUsage, unless none remain.
  if (!picked.missing.empty()) {
    ReportError(options.file, QString::fromStdString(MissingFramesText(picked.missing, frameCount)));
    if (picked.frames.empty()) return kExitUsage;
  }
  const std::vector<int>& chosen = picked.frames;
  // Reached with no missing frames, when the file has none or the selection matches none.
  if (chosen.empty()) {
    ReportError(options.file, "no frame to animate: the file has none, or --frames picks none of them");
    return kExitSomeFailed;
  }
  Animation animation;
  std::vector<FrameEntry> rows;
  rows.reserve(chosen.size());
  // Rows follow the chosen order, so the canvas is fitted to exactly the frames that will be
  // encoded.
  for (int i : chosen) rows.push_back(info.frames[std::size_t(i)].entry);
  if (!image_files::FitCanvas(animation, rows, options.scale, options.kind)) {
    ReportError(options.file, QString::fromStdString(AnimationTooLargeText(Naming::CommandLine)));
    return kExitSomeFailed;
  }
  animation.fps = options.fps;
  animation.loop = options.loop;
  animation.dither = options.dither;
  animation.jobs = options.jobs;
  animation.frameCount = int(chosen.size());
  const std::optional<TrueColour> clear = TrueColourOf(options.transparent);
  // The frames in the file so far: with --jobs above 1 the encoder asks for
  // frames ahead of writing them.
  std::atomic<int> framesDone{0};
  // The encoder reports how many frames are in the output so far; the progress line reads that
  // count from framesDone.
  animation.written = [&](int count) { framesDone = count; };
  // Said once the progress line is done with.
  std::vector<std::string> emptyFrames;
  // Called by the encoder with a position in the animation, not a frame number: index 0 with
  // --frames 5-7 decodes frame 5. A frame that cannot be decoded comes back as an empty Picture,
  // and every refusal, from decoding or from enlarging, is kept as a warning.
  animation.frame = [&](int index) {
    const int number = chosen[std::size_t(index)];
    DecodedPicture frame =
        DecodePicture(*info.file, info.set, info.frames[std::size_t(number)].entry, PixelFormat::Rgba32);
    PictureRefusal refusal = frame.refusal;
    Picture picture;
    if (frame) {
      if (clear) ClearColour(frame.picture, *clear);
      picture = image_files::Enlarge(std::move(frame.picture), options.scale, refusal);
    }
    if (refusal != PictureRefusal::None) {
      emptyFrames.push_back("frame " + std::to_string(number) + ": " + EmptyFrameWords(refusal));
    }
    return picture;
  };
  // The interrupt flag is handed to the encoder as animation.stop.
  CatchInterrupts();
  animation.stop = &InterruptFlag();
  std::string error;
  std::vector<std::uint8_t> encoded;
  const std::string out = options.output.toStdString();
  // Creates the output's folders before encoding, so a long encode is not lost to a missing
  // folder.
  MakeFolderFor(out);
  ProgressLine progress(options.progressLines, [&] { return FramesText(framesDone.load(), animation.frameCount); });
  const bool made = options.kind == image_files::AnimationKind::Gif
                        ? image_files::EncodeGifAnimation(animation, encoded, error)
                        : image_files::EncodeWebpAnimation(animation, encoded, error);
  // A finished encode shows every frame done, even if the last count reported lagged behind.
  if (made) framesDone = animation.frameCount;
  progress.Finish();
  // Warnings come only after the progress line is finished, so they do not mix with it.
  for (const std::string& line : emptyFrames) ReportError(options.file, QString::fromStdString("warning: " + line));
  // An interrupt that came once the last frame was encoded was too late to
  // stop anything: the file is written whole.
  if (!made && Interrupted()) return ReportInterrupted("anim", "nothing was written");
  // Writes only a finished encode; otherwise error still holds the encoder's message.
  if (made) error = WriteWholeFile(out, encoded.data(), encoded.size(), options.overwrite).error;
  if (!error.empty()) {
    ReportError(options.output, QString::fromStdString(error));
    return kExitSomeFailed;
  }
  // The first problem says what is black.
  if (const std::vector<std::string> problems = ProblemLines(info); !problems.empty()) {
    ReportError(options.file,
                QString::fromStdString("damaged: " + problems.front() + "; the animation shows what could be read"));
  }
  // Missing frames outrank damage: the usage code is returned even when the file is also damaged.
  if (!picked.missing.empty()) return kExitUsage;
  return info.Damaged() ? kExitSomeFailed : kExitDone;
}

}  // namespace noxa::tool
