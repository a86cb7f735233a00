// noxatool anim, its animations read back by readers of their own (Pillow,
// ImageMagick's identify) and compared with the frames noxatool export writes.

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <set>

#include "image_files/animation.h"
#include "support/fixtures.h"
#include "support/sprite_streams.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

// Importing PIL with the system python3 tells whether Pillow is there, so the tests that read
// animations can skip rather than fail without it.
bool HavePillow() { return std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0; }

QString Text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// What Pillow shows of an animation: the canvas, and each frame's RGBA pixels.
struct ShownAnimation {
  int width = 0, height = 0;
  // Kept as a JSON value so that a null from the reader, as once.gif expects, differs from any
  // number.
  QJsonValue loop;
  std::vector<int> durations;
  // One buffer per frame, 4 bytes a pixel over the whole canvas.
  std::vector<QByteArray> rgba;
};

ShownAnimation ReadWithPillow(const std::filesystem::path& path) {
  QProcess reader;
  reader.start("/usr/bin/python3", {ANIMATION_READER, Text(path)});
  reader.waitForFinished(60000);
  // A reader that fails or runs past 60 s leaves no valid JSON, which gives an empty object and so
  // a 0 x 0 canvas and no frames; the checks then fail rather than crash.
  const QJsonObject json = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
  ShownAnimation shown{json["width"].toInt(), json["height"].toInt(), json["loop"], {}, {}};
  for (const QJsonValue frame : json["frames"].toArray()) {
    shown.durations.push_back(frame["duration"].toInt());
    // Pixels arrive as hex text and are decoded to bytes here.
    shown.rgba.push_back(QByteArray::fromHex(frame["rgba"].toString().toLatin1()));
  }
  return shown;
}

// identify's view: per frame "frames canvasWidth canvasHeight delay" (delay in
// hundredths of a second).
QStringList ReadWithIdentify(const std::filesystem::path& path) {
  QProcess identify;
  // %n is the frame count and %T the delay in hundredths, so each line for a four-frame file
  // starts with 4.
  identify.start("identify", {"-format", "%n %W %H %T\n", Text(path)});
  identify.waitForFinished(60000);
  return QString::fromUtf8(identify.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// A frame as export writes it in PNG: true colour, as the animations are.
struct ExportedFrame {
  int width = 0, height = 0;
  Bytes bgr;
};

ExportedFrame ReadPng(const std::filesystem::path& path) {
  // Converted to RGB32 so that pixel() gives an opaque colour whatever the PNG's own format; the
  // bytes are stored blue, green, red.
  const QImage image = QImage(Text(path)).convertToFormat(QImage::Format_RGB32);
  ExportedFrame frame{image.width(), image.height(), {}};
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      frame.bgr.insert(frame.bgr.end(), {std::uint8_t(qBlue(c)), std::uint8_t(qGreen(c)), std::uint8_t(qRed(c))});
    }
  }
  return frame;
}

// The shown frame holds the exported frame, each pixel `scale` x `scale`, at
// its top left, and (when `transparentAround`) nothing around it.
void ExpectFrameShown(const QByteArray& rgba, int canvasWidth, const ExportedFrame& tga, int scale,
                      bool transparentAround) {
  // The canvas height follows from the buffer size: 720 bytes over a 15-wide canvas give 720 / 4 /
  // 15 = 12 rows.
  const int canvasHeight = int(rgba.size()) / 4 / canvasWidth;
  int wrong = 0;
  for (int y = 0; y < canvasHeight; ++y) {
    for (int x = 0; x < canvasWidth; ++x) {
      const auto* have = reinterpret_cast<const std::uint8_t*>(rgba.constData()) + 4 * (y * canvasWidth + x);
      // For example, a frame of 5 x 2 at scale 3 covers x < 15 and y < 6.
      const bool inside = x < tga.width * scale && y < tga.height * scale;
      if (!inside && !transparentAround) continue;
      std::array<int, 4> want = {0, 0, 0, 0};
      if (inside) {
        // Integer division maps each canvas pixel back to its source pixel: at scale 3, canvas
        // pixel 7,4 reads frame pixel 2,1.
        const std::uint8_t* bgr = tga.bgr.data() + 3 * ((y / scale) * tga.width + x / scale);
        want = {bgr[2], bgr[1], bgr[0], 255};
      }
      // Inside the frame, all four channels must match, with alpha 255; outside it, only alpha is
      // checked, since a clear pixel's colour is not fixed.
      const bool same = inside ? std::equal(want.begin(), want.end(), have) : have[3] == 0;
      // Only the first three mismatches are reported, so a wrong frame costs a few lines of
      // output.
      if (!same && ++wrong <= 3) {
        ADD_FAILURE() << "pixel " << x << "," << y << ": have " << int(have[0]) << " " << int(have[1]) << " "
                      << int(have[2]) << " " << int(have[3]) << ", want " << want[0] << " " << want[1] << " " << want[2]
                      << " " << want[3];
      }
    }
  }
}

FrameRecipe Sprite16(int width, int height, std::uint32_t seed) {
  // pakFlag 1 goes with the run-length stream that SpriteStream16 makes, as pakFlag 0 goes with
  // raw frames.
  return {1, width, height, SpriteStream16(width * height, seed)};
}

FrameRecipe Sprite8(int width, int height, std::uint32_t seed) {
  return {1, width, height, SpriteStream8(width * height, seed)};
}

struct AnimCase {
  std::string file;
  Bytes bytes;
  QStringList options;
  std::vector<int> shownFrames;  // the file's frames the animation shows
  int scale;
  // The expected canvas is the largest width and the largest height among the shown frames, times
  // scale.
  int canvasWidth, canvasHeight;
};

std::vector<AnimCase> AnimCases() {
  const Palette palette = SpritePalette(7);
  // The frames are 3 x 2, 5 x 2 and 1 x 4, so their canvas is 5 x 4.
  const Bytes sizes = MakeTgp({Sprite16(3, 2, 1), Sprite16(5, 2, 2), Sprite16(1, 4, 3)});
  // pick.tgp shows frames 1 and 2 at scale 3, so its canvas is 5 x 4 times 3, which is 15 x 12.
  // gem.taf's 9 x 7 and 6 x 8 frames give 9 x 8.
  return {
      {"sizes.tgp", sizes, {}, {0, 1, 2}, 1, 5, 4},
      {"gem.taf", MakeTaf(19, {Sprite8(9, 7, 4), Sprite8(6, 8, 5)}, &palette), {}, {0, 1}, 1, 9, 8},
      {"pick.tgp", sizes, {"--frames", "1-2", "--scale", "3"}, {1, 2}, 3, 15, 12},
      {"picture.tbf", MakeTbf(Sprite16(7, 3, 6)), {}, {0}, 1, 7, 3},
  };
}

// Every shown pixel is the exported pixel, WebP and GIF alike, since none of
// these frames has more than 256 colours.
TEST(NoxatoolAnim, FramesReadBackAsExportWritesThem) {
  if (!HavePillow()) GTEST_SKIP() << "needs Pillow (python3-pil)";
  TempFolder folder;
  for (const AnimCase& c : AnimCases()) {
    const std::string input = folder.Write(c.file, c.bytes);
    const auto exported = folder.Path() / ("export-" + c.file);
    // Each file is exported to PNG once, and both of its animations are compared with those
    // frames.
    ASSERT_EQ(RunTool({"export", "--format", "png", QString::fromStdString(input), "-o", Text(exported)}).exitCode, 0);
    for (const char* extension : {".webp", ".gif"}) {
      SCOPED_TRACE(c.file + extension);
      const auto out = folder.Path() / (c.file + extension);
      const ToolRun run = RunTool(QStringList{"anim", QString::fromStdString(input), "-o", Text(out)} + c.options);
      ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
      const ShownAnimation shown = ReadWithPillow(out);
      EXPECT_EQ(shown.width, c.canvasWidth);
      EXPECT_EQ(shown.height, c.canvasHeight);
      ASSERT_EQ(shown.rgba.size(), c.shownFrames.size());
      for (std::size_t i = 0; i < c.shownFrames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(c.shownFrames[i]));
        const std::string stem = c.file.substr(0, c.file.find('.'));
        const ExportedFrame tga = ReadPng(exported / c.file / stem / ("0" + std::to_string(c.shownFrames[i]) + ".png"));
        // The buffer must cover the whole canvas before ExpectFrameShown reads it by pointer.
        ASSERT_EQ(shown.rgba[i].size(), 4 * c.canvasWidth * c.canvasHeight);
        ExpectFrameShown(shown.rgba[i], c.canvasWidth, tga, c.scale, true);
      }
    }
  }
}

// Durations come from the frame rate, rounded from the exact start times so
// that the rate holds over the whole: 7 fps is 142.857 ms a frame.
TEST(NoxatoolAnim, FrameRateAndLoopReachBothReaders) {
  if (!HavePillow()) GTEST_SKIP() << "needs Pillow (python3-pil)";
  TempFolder folder;
  const std::string input = folder.Write(
      "walk.taf", MakeTaf(16, {Sprite16(4, 4, 1), Sprite16(4, 4, 2), Sprite16(4, 4, 3), Sprite16(4, 4, 4)}));
  // clang-format off
  struct Case {
    std::string out;
    QStringList options;
    // At 7 fps the exact starts 0, 142.857, 285.714, 428.571 and 571.429 ms round to 0, 143, 286,
    // 429 and 571, giving durations of 143, 143, 143 and 142.
    std::vector<int> pillowDurations;  // milliseconds
    // GIF counts in hundredths: starts 0, 14.29, 28.57, 42.86 and 57.14 round to 0, 14, 29, 43 and
    // 57, giving 14, 15, 14 and 14. once.gif's 8, 9, 8 and 8 come the same way from starts 8.33
    // apart.
    QStringList identified;            // frames, canvas, delay in hundredths
    // GIF stores plays less one, so --loop 3 reads back as 2 and --loop 1 reads back as null; 0
    // means forever.
    QJsonValue loop;
  } cases[] = {
      {"walk.webp", {"--fps", "7", "--loop", "3"}, {143, 143, 143, 142}, {"4 4 4 14", "4 4 4 14", "4 4 4 14", "4 4 4 14"}, 3},
      {"walk.gif", {"--fps", "7", "--loop", "3"}, {140, 150, 140, 140}, {"4 4 4 14", "4 4 4 15", "4 4 4 14", "4 4 4 14"}, 2},
      {"fast.gif", {"--fps", "60"}, {20, 20, 20, 20}, {"4 4 4 2", "4 4 4 2", "4 4 4 2", "4 4 4 2"}, 0},
      {"once.gif", {"--loop", "1"}, {80, 90, 80, 80}, {"4 4 4 8", "4 4 4 9", "4 4 4 8", "4 4 4 8"}, QJsonValue()},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    const auto out = folder.Path() / c.out;
    const ToolRun run = RunTool(QStringList{"anim", QString::fromStdString(input), "-o", Text(out)} + c.options);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const ShownAnimation shown = ReadWithPillow(out);
    EXPECT_EQ(shown.durations, c.pillowDurations);
    EXPECT_EQ(shown.loop, c.loop);
    // identify reads the same file separately, so both readers must agree with the expected canvas
    // and delays.
    EXPECT_EQ(ReadWithIdentify(out), c.identified);
  }
}

// A frame of more than 256 colours is reduced to 255 and the canvas entry,
// without dithering unless asked; a frame of exactly 256 stays exact.
TEST(NoxatoolAnim, GifReducesOnlyFramesOfMoreThan256Colours) {
  if (!HavePillow()) GTEST_SKIP() << "needs Pillow (python3-pil)";
  TempFolder folder;
  // RawFrame gives every pixel its own word, so the 16 x 16 frame has exactly 256 colours and the
  // 24 x 24 frame has 576.
  const std::string input = folder.Write("many.tgp", MakeTgp({RawFrame(16, 16), RawFrame(24, 24, 0x2000)}));
  const auto exported = folder.Path() / "export";
  ASSERT_EQ(RunTool({"export", "--format", "png", QString::fromStdString(input), "-o", Text(exported)}).exitCode, 0);
  // Runs once plain and once with --dither, both held to the same limits; the second run
  // overwrites many.gif.
  for (const QStringList& options : {QStringList{}, QStringList{"--dither"}}) {
    const auto out = folder.Path() / "many.gif";
    ASSERT_EQ(RunTool(QStringList{"anim", QString::fromStdString(input), "-o", Text(out)} + options).exitCode, 0);
    const ShownAnimation shown = ReadWithPillow(out);
    ASSERT_EQ(shown.rgba.size(), 2u);
    // The 256-colour frame must come through exact; transparentAround is off, so the rest of the
    // 24-wide canvas is not checked.
    ExpectFrameShown(shown.rgba[0], 24, ReadPng(exported / "many.tgp/many/00.png"), 1, false);

    const ExportedFrame large = ReadPng(exported / "many.tgp/many/01.png");
    std::set<std::uint32_t> colours;
    long long error = 0;
    for (int i = 0; i < 24 * 24; ++i) {
      const auto* rgba = reinterpret_cast<const std::uint8_t*>(shown.rgba[1].constData()) + 4 * i;
      colours.insert(rgba[0] << 16 | rgba[1] << 8 | rgba[2]);
      // RGBA channel c pairs with BGR byte 2 - c, so red is compared with the exported red, and so
      // on.
      for (int c = 0; c < 3; ++c) error += std::abs(int(rgba[c]) - int(large.bgr[3 * i + 2 - c]));
    }
    EXPECT_LE(colours.size(), 255u);
    // The mean absolute error over 576 x 3 channel values must stay below 4 levels.
    EXPECT_LT(double(error) / (24 * 24 * 3), 4.0) << "mean error per channel";
  }
}

// Frames reduced side by side are written in their order, none dropped: a
// GIF of many frames, reduced and exact ones of different sizes mixed so
// that a frame out of place changes the bytes, is the same whatever --jobs.
TEST(NoxatoolAnim, GifIsTheSameWhateverTheJobs) {
  TempFolder folder;
  std::vector<FrameRecipe> frames;
  for (int i = 0; i < 23; ++i) {
    // Every third frame is a sprite of width 5 + i and 4 rows, at most 108 pixels and so kept
    // exact. The others are raw frames 20 to 23 wide, of 400 or more distinct words, and so
    // reduced.
    frames.push_back(i % 3 == 2 ? Sprite16(5 + i, 4, std::uint32_t(i)) : RawFrame(20 + i % 4, 20, 0x0400 * i));
  }
  const QString input = QString::fromStdString(folder.Write("many.tgp", MakeTgp(frames)));
  const auto madeWith = [&](const QStringList& jobs) {
    // The name comes from the options, e.g. jobs--jobs3.gif, or jobs.gif with none, so no run
    // reads another run's file.
    const std::filesystem::path out = folder.Path() / ("jobs" + jobs.join("").toStdString() + ".gif");
    const ToolRun run = RunTool(QStringList{"anim", input, "-o", Text(out)} + jobs);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Whole files are compared byte for byte, so a frame dropped or out of order shows.
    return ReadAll(out);
  };
  const Bytes oneThread = madeWith({"--jobs", "1"});
  ASSERT_FALSE(oneThread.empty());
  EXPECT_EQ(madeWith({"--jobs", "3"}), oneThread);
  EXPECT_EQ(madeWith({"--jobs", "64"}), oneThread) << "more threads than frames";
  EXPECT_EQ(madeWith({}), oneThread) << "one thread per core";
}

// What the progress line counts: frames in the file, one at a time and in
// order, even while later frames are already being reduced.
TEST(NoxatoolAnim, FramesWrittenAreCountedInOrderWhateverTheJobs) {
  struct Case {
    image_files::AnimationKind kind;
    int jobs;
  } cases[] = {{image_files::AnimationKind::Gif, 1},
               {image_files::AnimationKind::Gif, 3},
               {image_files::AnimationKind::Webp, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "webp " << (c.kind == image_files::AnimationKind::Webp) << ", jobs " << c.jobs);
    image_files::Animation animation;
    animation.width = animation.height = 4;
    animation.frameCount = 9;
    animation.jobs = c.jobs;
    int asked = 0;
    std::vector<int> counts;
    animation.frame = [&](int index) {
      asked = index + 1;
      // Each frame is 4 x 4 RGBA, 64 bytes, filled with 40 * index wrapped to a byte (frame 8
      // fills with 64), then made opaque.
      Picture picture{PixelFormat::Rgba32, 4, 4, PictureBytes(64, std::uint8_t(40 * index))};
      for (std::size_t i = 3; i < picture.bytes.size(); i += 4) picture.bytes[i] = 255;
      return picture;
    };
    animation.written = [&](int count) {
      // A frame may be counted only once it has been asked for; asked holds the last requested
      // index plus one.
      EXPECT_LE(count, asked);
      counts.push_back(count);
    };
    std::vector<std::uint8_t> encoded;
    std::string error;
    const bool made = c.kind == image_files::AnimationKind::Gif
                          ? image_files::EncodeGifAnimation(animation, encoded, error)
                          : image_files::EncodeWebpAnimation(animation, encoded, error);
    ASSERT_TRUE(made) << error;
    // One call per frame, with counts rising by one, whatever the format and the number of jobs.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  }
}

// The background colour made transparent, in both formats: magenta (the
// word 0xF81F) is clear, every other pixel as export writes it.
TEST(NoxatoolAnim, TransparentColourIsClearInBothFormats) {
  if (!HavePillow()) GTEST_SKIP() << "needs Pillow (python3-pil)";
  TempFolder folder;
  // Frame 0 is magenta, 0x1234, magenta and frame 1 is 0x07E0, magenta, so the clear pixels are
  // frame 0's first and last and frame 1's last.
  const std::string file =
      folder.Write("fx.tgp", MakeTgp({{0, 3, 1, Words({0xF81F, 0x1234, 0xF81F})}, {0, 2, 1, Words({0x07E0, 0xF81F})}}));
  for (const char* name : {"fx.webp", "fx.gif"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path out = folder.Path() / name;
    const ToolRun run = RunTool({"anim", QString::fromStdString(file), "-o", Text(out), "--transparent", "magenta"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const ShownAnimation shown = ReadWithPillow(out);
    ASSERT_EQ(shown.rgba.size(), 2u);
    // Both frames are one row high, so pixel x's alpha is byte 4x + 3 of its buffer.
    const auto alpha = [&](int frame, int x) { return std::uint8_t(shown.rgba[std::size_t(frame)][4 * x + 3]); };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(0, 1), 255);
    EXPECT_EQ(alpha(0, 2), 0);
    EXPECT_EQ(alpha(1, 0), 255);
    EXPECT_EQ(alpha(1, 1), 0);
  }
}

// A frame that cannot be decoded is left empty in an animation or a sheet,
// and a warning says which and why.
TEST(NoxatoolAnim, AFrameLeftEmptySaysWhy) {
  TempFolder folder;
  // Frame 1 has width -3 and no stream bytes, while the frames on either side of it decode.
  const std::string file = folder.Write("odd.tgp", MakeTgp({RawFrame(2, 2), {0, -3, 2, {}}, RawFrame(1, 1)}));
  const QString input = QString::fromStdString(file);
  const QString warning = input + ": warning: frame 1: left empty: its size is negative or more than 2^27 pixels";
  const QStringList runs[] = {
      {"anim", input, "-o", Text(folder.Path() / "odd.gif")},
      {"anim", input, "-o", Text(folder.Path() / "odd.webp")},
      {"sheet", input, "-o", Text(folder.Path() / "odd.png")},
  };
  for (const QStringList& arguments : runs) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    const ToolRun run = RunTool(arguments);
    // arguments[3] is the output path after -o, which must be made even with a frame left empty.
    EXPECT_TRUE(std::filesystem::exists(arguments[3].toStdString())) << run.err.toStdString();
    // The warning must appear exactly once per run, not repeated.
    EXPECT_EQ(run.err.count(warning), 1) << "have:\n" << run.err.toStdString();
  }
}

TEST(NoxatoolAnim, ErrorsExitAsTheOtherCommandsDo) {
  TempFolder folder;
  const QString input = QString::fromStdString(folder.Write("set.tgp", MakeTgp({RawFrame(3, 2), RawFrame(2, 2)})));
  Bytes cut = MakeTgp({RawFrame(8, 8), RawFrame(8, 8)});
  // Cutting to 60 bytes keeps the 8-byte header, frame 0's 16-byte header and 36 of its 128 stream
  // bytes, and drops the offset table.
  cut.resize(60);
  const QString damaged = QString::fromStdString(folder.Write("cut.tgp", cut));
  const QString webp = Text(folder.Path() / "out.webp");
  struct Case {
    QStringList arguments;
    int exitCode;
  } cases[] = {
      {{"anim", input}, 2},
      {{"anim", input, "-o", Text(folder.Path() / "out.png")}, 2},
      {{"anim", input, "-o", webp, "--fps", "0"}, 2},
      {{"anim", input, "-o", webp, "--fps", "61"}, 2},
      {{"anim", input, "-o", webp, "--scale", "17"}, 2},
      {{"anim", input, "-o", webp, "--loop", "-1"}, 2},
      {{"anim", input, "-o", webp, "--frames", "two"}, 2},
      {{"anim", input, "-o", webp, "--transparent", "nocolour"}, 2},
      {{"anim", input, input, "-o", webp}, 2},
      {{"anim", "--help"}, 0},
      {{"anim", Text(folder.Path() / "missing.tgp"), "-o", webp}, 1},
      {{"anim", input, "-o", webp, "--frames", "5-9"}, 2},
      {{"anim", input, "-o", webp, "--frames", "1-9"}, 2},  // frame 1 is animated all the same
      {{"anim", input, "-o", Text(folder.Path() / "made/for/it.gif")}, 0},
      {{"anim", damaged, "-o", webp}, 1},
  };
  for (const Case& c : cases) {
    // Usage mistakes exit 2 and unreadable input exits 1, while --help and a run into a new folder
    // exit 0.
    EXPECT_EQ(RunTool(c.arguments).exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
  }
  EXPECT_TRUE(std::filesystem::exists(webp.toStdString())) << "a damaged file is animated as far as it reads";
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "made/for/it.gif")) << "a missing output folder is made";
}

}  // namespace
}  // namespace noxa::test
