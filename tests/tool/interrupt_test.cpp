// Ctrl+C half-way through each command that writes files: it stops, leaves
// no file that looks whole when it is not (nor a hidden temporary one), says
// so and exits 130. The signal goes once noxatool's own progress lines
// (--progress) say that it is under way, so the test waits for what it can
// see, however busy the machine.

#include <gtest/gtest.h>

#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

struct Progress {
  int done = -1, total = -1;
};

// The latest "frames DONE/TOTAL" of the progress lines read so far.
Progress LatestProgress(const QString& err) {
  static const QRegularExpression line("frames (\\d+)/(\\d+)\\n");
  Progress latest;
  for (auto match = line.globalMatch(err); match.hasNext();) {
    const QRegularExpressionMatch found = match.next();
    latest = {found.captured(1).toInt(), found.captured(2).toInt()};
  }
  return latest;
}

std::vector<fs::path> FilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), folder));
  }
  return files;
}

TEST(Interrupt, EveryWritingCommandStopsHalfWayAndLeavesNothingThatLooksWhole) {
  TempFolder folder;
  // Frames of thousands of colours, many of them: seconds of work for the
  // quickest command, so the signal comes long before the end.
  constexpr int kFrames = 480;
  std::vector<FrameRecipe> frames;
  for (int i = 0; i < kFrames; ++i) frames.push_back(RawFrame(256, 256, i * 7));
  const fs::path big = folder.Write("big.tgp", MakeTgp(frames));
  // Export is quick with a frame, so it is given the file many times over.
  const fs::path many = folder.Path() / "many";
  fs::create_directories(many);
  constexpr int kCopies = 30;
  for (int i = 0; i < kCopies; ++i) fs::create_hard_link(big, many / ("big" + std::to_string(i) + ".tgp"));
  struct Case {
    const char* what;
    QStringList arguments;  // -o goes into the case's own folder
    const char* output;
    int framesInAll;
    int signalAfter;  // frames done before Ctrl+C
    bool framesStay;  // export keeps each frame written whole, but writes no list
  } cases[] = {
      {"export", {"export", Q(many), "--format", "png", "-j", "1"}, "", kCopies * kFrames, 2, true},
      {"anim gif", {"anim", Q(big)}, "big.gif", kFrames, 2, false},
      {"anim webp", {"anim", Q(big)}, "big.webp", kFrames, 2, false},
      // 16 frames a sheet: parts already written are taken away again.
      {"sheet png", {"sheet", Q(big), "--max-size", "1024"}, "big.png", kFrames, 40, false},
      {"sheet webp", {"sheet", Q(big), "--max-size", "1024"}, "big.webp", kFrames, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path out = folder.Path() / QString(c.what).replace(' ', '-').toStdString();
    fs::create_directories(out);
    QStringList arguments = c.arguments;
    arguments << "-o" << Q(*c.output ? out / c.output : out) << "--progress";
    QProcess tool;
    tool.start(NOXATOOL_PATH, arguments);
    ASSERT_TRUE(tool.waitForStarted(60000));
    tool.setReadChannel(QProcess::StandardError);
    QString err;
    QElapsedTimer waited;
    waited.start();
    while (LatestProgress(err).done < c.signalAfter && tool.state() == QProcess::Running && waited.elapsed() < 300000) {
      tool.waitForReadyRead(1000);
      err += QString::fromUtf8(tool.readAllStandardError());
    }
    const Progress signalled = LatestProgress(err);
    ASSERT_LT(signalled.done, c.framesInAll / 2) << "the signal would come too late to show anything";
    ::kill(pid_t(tool.processId()), SIGINT);
    ASSERT_TRUE(tool.waitForFinished(300000));
    err += QString::fromUtf8(tool.readAllStandardError());
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 130) << err.toStdString();
    EXPECT_TRUE(err.contains("interrupted")) << err.toStdString();
    // In a sanitizer build, a report fails the run (as RunTool has it).
    EXPECT_FALSE(err.contains("Sanitizer") || err.contains("runtime error:")) << err.toStdString();
    EXPECT_LT(LatestProgress(err).done, c.framesInAll) << "stopped before the end";

    const std::vector<fs::path> left = FilesUnder(out);
    for (const fs::path& file : left) {
      if (c.framesStay && file.filename() == "list.txt") {
        // An input finished before the signal keeps its list, and its frames.
        EXPECT_EQ(FilesUnder(out / file.parent_path()).size(), std::size_t(kFrames) + 1) << file;
        continue;
      }
      EXPECT_FALSE(file.filename().string().starts_with(".")) << "a temporary file left: " << file;
      EXPECT_TRUE(c.framesStay && file.extension() == ".png") << "left: " << file;
    }
  }
}

}  // namespace
}  // namespace noxa::test
