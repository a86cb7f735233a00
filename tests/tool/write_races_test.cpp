// noxatool's writes met by what happens around them, run as processes: two
// edits of one file at once, the file rewritten between the read and the
// rename, a kill at any moment of a large write, a closed terminal, and a dry
// run that refuses where the real run refuses. Each leaves the folder holding
// only the file as it was or the whole new one.
//
// The writer runs NOXA_WRITER_TEST_HOOK (a shell command) once the new bytes
// are whole and before its last check and rename; the tests hold a run there
// by a file it waits for.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <fstream>
#include <random>
#include <set>

#include "format/reading/open_container.h"
#include "support/fixtures.h"
#include "tool/five_frames.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// A shell command that says it has come (touches `ready`) and waits for `go`.
QString WaitingHook(const fs::path& ready, const fs::path& go) {
  return QString("touch '%1'; while [ ! -e '%2' ]; do sleep 0.01; done").arg(Q(ready), Q(go));
}

// noxatool started with the writer's hook set to `hook`.
std::unique_ptr<QProcess> StartTool(const QStringList& arguments, const QString& hook) {
  auto tool = std::make_unique<QProcess>();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("NOXA_WRITER_TEST_HOOK", hook);
  tool->setProcessEnvironment(environment);
  tool->start(NOXATOOL_PATH, arguments);
  EXPECT_TRUE(tool->waitForStarted(60000));
  return tool;
}

ToolRun Finish(QProcess& tool) {
  EXPECT_TRUE(tool.waitForFinished(120000));
  return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
          QString::fromUtf8(tool.readAllStandardError())};
}

ToolRun RunWithHook(const QStringList& arguments, const QString& hook) {
  const auto tool = StartTool(arguments, hook);
  return Finish(*tool);
}

// Waits for `path` to appear while `tool` runs, up to a generous deadline.
bool Appears(const fs::path& path, const QProcess& tool) {
  QElapsedTimer waited;
  waited.start();
  while (!fs::exists(path)) {
    if (tool.state() != QProcess::Running || waited.elapsed() > 120000) return false;
    QThread::msleep(5);
  }
  return true;
}

// Both edits have read the file and written their new bytes before either
// renames: one wins, the other finds the file changed and writes nothing.
// Neither change is lost without a word.
TEST(WriteRaces, TwoEditsOfOneFileAtOnceLoseNothingUnsaid) {
  TempFolder folder;
  const fs::path file = folder.Write("set.tgp", FiveFrames());
  const fs::path go = folder.Path() / "go";
  const auto first = StartTool({"edit", Q(file), "--delete", "0"}, WaitingHook(folder.Path() / "ready-1", go));
  ASSERT_TRUE(Appears(folder.Path() / "ready-1", *first));
  const auto second = StartTool({"edit", Q(file), "--delete", "4"}, WaitingHook(folder.Path() / "ready-2", go));
  ASSERT_TRUE(Appears(folder.Path() / "ready-2", *second));
  std::ofstream(go) << "";
  const ToolRun runs[] = {Finish(*first), Finish(*second)};
  const std::vector<int> widths[] = {{2, 3, 4, 5}, {1, 2, 3, 4}};
  const int won = runs[0].exitCode == 0 ? 0 : 1;
  const ToolRun& lost = runs[1 - won];
  EXPECT_EQ(runs[won].exitCode, 0) << runs[won].err.toStdString();
  EXPECT_EQ(lost.exitCode, 1) << lost.err.toStdString();
  EXPECT_EQ(lost.err, "noxatool: " + Q(file) + ": changed since it was read; run again\n");
  EXPECT_EQ(Widths(file), widths[won]);
  EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{"set.tgp", "ready-1", "ready-2", "go"}));
}

// Rewritten in place or replaced by another program between the read and
// the rename: the other program's bytes stay.
TEST(WriteRaces, AFileRewrittenBeforeTheRenameIsLeftAsTheOtherWroteIt) {
  TempFolder folder;
  const Bytes other = MakeTgp({RawFrame(7, 1)});
  folder.Write("other.tgp", other);
  const struct {
    const char* name;
    const char* command;
  } cases[] = {{"in place", "cat other.tgp > set.tgp"}, {"replaced", "cp other.tgp new.tgp; mv new.tgp set.tgp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder.Write("set.tgp", FiveFrames());
    const QString hook = QString("cd '%1' && %2").arg(Q(folder.Path()), c.command);
    const ToolRun run = RunWithHook({"edit", Q(file), "--delete", "0"}, hook);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "noxatool: " + Q(file) + ": changed since it was read; run again\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadAll(file), other);
    EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{"set.tgp", "other.tgp"}));
  }
}

// pack over the list's source edits that file in place, held as edit holds it.
TEST(WriteRaces, PackOverItsSourceRefusesAFileChangedSinceItWasRead) {
  TempFolder folder;
  const Bytes original = FiveFrames();
  const fs::path file = folder.Write("st.tgp", original);
  ASSERT_EQ(RunTool({"export", Q(file), "-o", Q(folder.Path() / "out"), "--quiet"}).exitCode, 0);
  const ToolRun run =
      RunWithHook({"pack", Q(folder.Path() / "out" / "st.tgp"), "-o", Q(file)}, "echo more >> '" + Q(file) + "'");
  EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
  EXPECT_EQ(run.err, "noxatool: " + Q(file) + ": changed since it was read; run again\n");
  Bytes changed = original;
  changed.insert(changed.end(), {'m', 'o', 'r', 'e', '\n'});
  EXPECT_EQ(ReadAll(file), changed);
  EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{"st.tgp", "out"}));
}

// A closed terminal while the set is written: as Ctrl+C, the file as it was.
TEST(WriteRaces, SighupLeavesTheFileAsItWas) {
  TempFolder folder;
  const Bytes original = FiveFrames();
  const fs::path file = folder.Write("set.tgp", original);
  const auto tool =
      StartTool({"edit", Q(file), "--delete", "0"}, WaitingHook(folder.Path() / "ready", folder.Path() / "go"));
  ASSERT_TRUE(Appears(folder.Path() / "ready", *tool));
  ::kill(pid_t(tool->processId()), SIGHUP);
  std::ofstream(folder.Path() / "go") << "";
  const ToolRun run = Finish(*tool);
  EXPECT_EQ(tool->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(run.exitCode, 130) << run.err.toStdString();
  EXPECT_EQ(run.err, "noxatool edit: interrupted; the file is as it was\n");
  EXPECT_EQ(ReadAll(file), original);
  EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{"set.tgp", "ready", "go"}));
}

// Killed at random moments of an edit of a large set, from the read to
// the end: the folder holds the file, as it was or whole new, and no
// temporary file outlives the next write into the folder.
TEST(WriteRaces, AKillAtAnyMomentLeavesTheOriginalOrTheWholeNewFile) {
  TempFolder folder;
  std::vector<FrameRecipe> frames;
  for (int i = 0; i < 48; ++i) frames.push_back(RawFrame(512, 512, i * 977));
  const Bytes original = MakeTgp(frames);
  const fs::path file = folder.Write("big.tgp", original);
  // The edit reverses the frames, so a second edit gives the first bytes again.
  const QStringList edit = {"edit", Q(file), "--reverse", "0-47", "--quiet"};
  QElapsedTimer timer;
  timer.start();
  ASSERT_EQ(RunTool(edit).exitCode, 0);
  const qint64 whole = std::max<qint64>(timer.elapsed(), 1);
  const Bytes reversed = ReadAll(file);
  ASSERT_NE(reversed, original);
  std::mt19937 random(20261214);
  for (int kill = 0; kill < 12; ++kill) {
    const qint64 after = std::uniform_int_distribution<qint64>(0, whole)(random);
    SCOPED_TRACE("killed after " + std::to_string(after) + " ms of " + std::to_string(whole));
    QProcess tool;
    tool.start(NOXATOOL_PATH, edit);
    ASSERT_TRUE(tool.waitForStarted(60000));
    if (!tool.waitForFinished(int(after))) {
      ::kill(pid_t(tool.processId()), SIGKILL);
      ASSERT_TRUE(tool.waitForFinished(60000));
    }
    const Bytes now = ReadAll(file);
    EXPECT_TRUE(now == original || now == reversed);
    for (const std::string& name : NamesIn(folder.Path())) {
      EXPECT_TRUE(name == "big.tgp" || name.starts_with(".big.tgp.part-")) << name;
    }
  }
  ASSERT_EQ(RunTool(edit).exitCode, 0);
  EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"big.tgp"});
}

// --dry-run makes every decision the real run makes: where the real run
// refuses, the dry run refuses with the same line and exit code, and
// neither writes a byte.
TEST(WriteRaces, ADryRunRefusesWhereTheRealRunRefuses) {
  const bool root = ::geteuid() == 0;
  const struct {
    const char* name;
    QStringList extra;  // after FILE --delete 0; "OUT" is a path in the folder
    const char* says;
    const char* hook;  // run before the check, in the folder
  } cases[] = {
      {"other hard links", {}, "the file has 1 other hard link", ""},
      {"write-protected", {}, "is write-protected", ""},
      {"folder takes no file", {"-o", "/proc/noxa-dry-run/set.tgp"}, "does not take a temporary file", ""},
      {"another file of other bytes", {"-o", "OUT"}, "exists with other bytes; left as it was", ""},
      {"changed since read", {}, "changed since it was read; run again", "echo more >> set.tgp"},
      {"read-only folder", {}, "does not take a temporary file", ""},
  };
  for (const auto& c : cases) {
    if (root && std::string(c.name) == "read-only folder") continue;  // root writes there all the same
    for (const bool dry : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (dry ? ", dry run" : ", real run"));
      TempFolder folder;
      const fs::path file = folder.Write("set.tgp", FiveFrames());
      folder.Write("out.tgp", {1, 2, 3});
      const std::string name = c.name;
      if (name == "other hard links") fs::create_hard_link(file, folder.Path() / "link.tgp");
      if (name == "write-protected") ::chmod(file.c_str(), 0444);
      if (name == "read-only folder") ::chmod(folder.Path().c_str(), 0555);
      QStringList arguments = {"edit", Q(file), "--delete", "0"};
      for (const QString& extra : c.extra) arguments << (extra == "OUT" ? Q(folder.Path() / "out.tgp") : extra);
      if (dry) arguments << "--dry-run";
      const std::set<std::string> before = NamesIn(folder.Path());
      Bytes was = ReadAll(file);
      if (*c.hook) was.insert(was.end(), {'m', 'o', 'r', 'e', '\n'});  // the other program's bytes stay
      const ToolRun run = RunWithHook(arguments, *c.hook ? QString("cd '%1' && %2").arg(Q(folder.Path()), c.hook) : "");
      ::chmod(folder.Path().c_str(), 0755);
      EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
      EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
      EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(ReadAll(file), was);
      EXPECT_EQ(ReadAll(folder.Path() / "out.tgp"), (Bytes{1, 2, 3}));
      EXPECT_EQ(NamesIn(folder.Path()), before);
    }
  }
}

}  // namespace
}  // namespace noxa::test
