// noxatool diff run as a process: its exit codes (0 the same, 1 they
// differ, 2 usage or an input it cannot read), its lines and its JSON; and
// info --textconv as git's textconv in a real repository.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

// Two 4 x 3 frames and one 2 x 2, all raw; a new vector comes back on every call, so a caller may
// change its copy without touching another set.
std::vector<FrameRecipe> ThreeFrames() {
  return {RawFrame(4, 3, 0x1000), RawFrame(4, 3, 0x2000), RawFrame(2, 2, 0x3000)};
}

// Frame 1 with its pixel (2, 1) changed.
Bytes OnePixelChanged() {
  std::vector<FrameRecipe> frames = ThreeFrames();
  // Frame 1 is 4 pixels wide at 2 bytes a pixel, so pixel (2, 1) begins at byte 2 x (1 x 4 + 2) =
  // 12; XOR with 0x55 changes that byte whatever it held, so the two sets differ in exactly this
  // one pixel.
  frames[1].stream[2 * (1 * 4 + 2)] ^= 0x55;
  return MakeTgp(frames);
}

TEST(Diff, ExitCodesSaySameDifferOrUnreadable) {
  TempFolder folder;
  const std::string a = folder.Write("a.tgp", MakeTgp(ThreeFrames()));
  const std::string copy = folder.Write("copy.tgp", MakeTgp(ThreeFrames()));
  const std::string b = folder.Write("b.tgp", OnePixelChanged());
  // Five bytes, two of them zero: a file that opens but is none of the three kinds, so exit code 2
  // here comes from its content, not from failing to open it.
  const std::string text = folder.Write("notes.txt", {'h', 'i', '\n', 0, 0});
  const struct {
    const char* name;
    QStringList arguments;
    int exitCode;
    QString out;      // the whole of standard output
    QString errPart;  // a part of standard error; "" for none at all
  } cases[] = {
      {"the same bytes", {Q(a), Q(copy)}, 0, "", ""},
      {"one pixel", {Q(a), Q(b)}, 1, "frame 1: 1 pixel differs, in 1 x 1 at (2, 1)\n", ""},
      {"a file missing", {Q(a), Q(folder.Path() / "gone.tgp")}, 2, "", "gone.tgp: cannot be opened"},
      {"not a picture file", {Q(text), Q(a)}, 2, "", "notes.txt: not a TBF, TGP or TAF file"},
      {"one file only", {Q(a)}, 2, "", "noxatool diff: missing arguments"},
      {"three files", {Q(a), Q(b), Q(copy)}, 2, "", "two files are needed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = RunTool(QStringList{"diff"} + c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_EQ(run.out, c.out);
    // An empty errPart is checked as a completely empty standard error, so such a case also fails
    // if the tool prints any warning.
    if (QString(c.errPart).isEmpty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_TRUE(run.err.contains(c.errPart)) << run.err.toStdString();
    }
  }
}

// b is a's three frames with a 5 x 1 frame appended, and a is built from a fresh ThreeFrames, so
// the only change the JSON may list is one added frame at index 3; an added frame has no earlier
// side, hence no "was" key.
TEST(Diff, JsonGivesTheSameFacts) {
  TempFolder folder;
  std::vector<FrameRecipe> frames = ThreeFrames();
  frames.push_back(FlatFrame(5, 1, 0x1234));
  const std::string a = folder.Write("a.tgp", MakeTgp(ThreeFrames()));
  const std::string b = folder.Write("b.tgp", MakeTgp(frames));
  const ToolRun run = RunTool({"diff", "--json", Q(a), Q(b)});
  EXPECT_EQ(run.exitCode, 1);
  const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
  EXPECT_FALSE(json["same"].toBool());
  EXPECT_EQ(json["was"]["frameCount"].toInt(), 3);
  EXPECT_EQ(json["now"]["frameCount"].toInt(), 4);
  const QJsonArray changes = json["frames"].toArray();
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(changes[0]["change"].toString(), "added");
  EXPECT_EQ(changes[0]["now"].toInt(), 3);
  EXPECT_EQ(changes[0]["nowFrame"]["width"].toInt(), 5);
  EXPECT_FALSE(changes[0].toObject().contains("was"));

  const ToolRun same = RunTool({"diff", "--json", Q(a), Q(a)});
  EXPECT_EQ(same.exitCode, 0);
  EXPECT_TRUE(QJsonDocument::fromJson(same.out.toUtf8()).object()["same"].toBool());
}

TEST(Diff, ADamagedFileIsComparedAndItsDamageSaid) {
  TempFolder folder;
  const Bytes whole = MakeTgp(ThreeFrames());
  const std::string a = folder.Write("a.tgp", whole);
  // Cut inside frame 2's pixels: 8 + 2 x (16 + 24) + 16 = 104.
  const std::string cut = folder.Write("cut.tgp", Bytes(whole.begin(), whole.begin() + 106));
  const ToolRun run = RunTool({"diff", Q(a), Q(cut)});
  // 106 is 2 bytes past frame 2's pixel start at 104, so one 16-bit word of its four survives and
  // 3 of its 2 x 2 pixels are missing; the diff still runs and counts them, and the cut file,
  // passed second, is reported on the "now" side.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.startsWith("now: the file ends at byte 106")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("frame 2: 3 pixels differ")) << run.out.toStdString();
}

// Runs git in `repository`; the exit code, standard output in `out`.
int Git(const fs::path& repository, const QStringList& arguments, QString* out = nullptr) {
  QProcess git;
  git.setWorkingDirectory(Q(repository));
  // Starting from the system environment keeps PATH so git is found; HOME is then pointed at the
  // repository, so git's per-user file under HOME is looked for there instead of in the real home.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Nothing of the user's own configuration.
  environment.insert("GIT_CONFIG_NOSYSTEM", "1");
  environment.insert("HOME", Q(repository));
  git.setProcessEnvironment(environment);
  git.start("git", arguments);
  git.waitForFinished(60000);
  if (out) *out = QString::fromUtf8(git.readAllStandardOutput());
  return git.exitCode();
}

TEST(Textconv, GitDiffShowsTheChangedFramesLine) {
  TempFolder folder;
  const fs::path repository = folder.Path() / "mod";
  fs::create_directories(repository);
  ASSERT_EQ(Git(repository, {"init", "-q"}), 0);
  Git(repository, {"config", "user.name", "Modder"});
  Git(repository, {"config", "user.email", "modder@example.org"});
  // git runs this command with a path to each side's bytes appended and diffs the two texts it
  // prints.
  Git(repository, {"config", "diff.noxa.textconv", QString(NOXATOOL_PATH) + " info --textconv"});
  // The attribute line "*.tgp diff=noxa" ties every .tgp file to the driver configured above;
  // without it git would not run the textconv command for hero.tgp.
  WriteAll(repository / ".gitattributes",
           Bytes{'*', '.', 't', 'g', 'p', ' ', 'd', 'i', 'f', 'f', '=', 'n', 'o', 'x', 'a', '\n'});
  WriteAll(repository / "hero.tgp", MakeTgp(ThreeFrames()));
  ASSERT_EQ(Git(repository, {"add", "."}), 0);
  ASSERT_EQ(Git(repository, {"commit", "-qm", "hero"}), 0);
  WriteAll(repository / "hero.tgp", OnePixelChanged());
  ASSERT_EQ(Git(repository, {"commit", "-qam", "hero's second frame"}), 0);

  QString diff;
  ASSERT_EQ(Git(repository, {"diff", "HEAD~1", "HEAD"}, &diff), 0);
  QStringList removed, added;
  // Only lines starting with "-frame " or "+frame " are collected; unchanged frames can appear
  // only as context lines with a leading space, so exactly one of each means only frame 1's line
  // changed.
  for (const QString& line : diff.split('\n')) {
    if (line.startsWith("-frame ")) removed << line;
    if (line.startsWith("+frame ")) added << line;
  }
  ASSERT_EQ(removed.size(), 1) << diff.toStdString();
  ASSERT_EQ(added.size(), 1) << diff.toStdString();
  EXPECT_TRUE(removed[0].startsWith("-frame 1: 4 x 3, raw, pixels ")) << diff.toStdString();
  EXPECT_TRUE(added[0].startsWith("+frame 1: 4 x 3, raw, pixels ")) << diff.toStdString();
  EXPECT_NE(removed[0].mid(1), added[0].mid(1));
  // git prints "Binary files ... differ" when it compares raw bytes instead of converted text.
  EXPECT_FALSE(diff.contains("Binary files"));
}

TEST(Textconv, TheTextNamesNoPathAndSaysEveryFrame) {
  TempFolder folder;
  Palette palette{};
  // Components sit at 3 x entry + component, so palette[3] is entry 1's first one; at 63 it shows
  // as 3f0000, the second entry of the first palette line, every other entry staying 000000, and
  // sixteen lines of sixteen cover all 256.
  palette[3] = 63;
  const std::string file = folder.Write("walk.taf", MakeTaf(kVideo8, {{0, 2, 1, {2, 1}}}, &palette));
  const ToolRun run = RunTool({"info", "--textconv", Q(file)});
  EXPECT_EQ(run.exitCode, 0);
  // The text must not name the file, so identical bytes stored under different names give
  // identical text.
  EXPECT_FALSE(run.out.contains("walk")) << run.out.toStdString();
  const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines[0], "TAF, VIDEO 19 (8-bit palette), 1 frame");
  EXPECT_EQ(lines.filter(QRegularExpression("^palette +[0-9]+:( [0-9a-f]{6}){16}$")).size(), 16);
  EXPECT_TRUE(lines.contains(QStringLiteral("palette   0: 000000 3f0000") + QString(" 000000").repeated(14)));
  EXPECT_EQ(
      lines.filter(QRegularExpression("^frame 0: 2 x 1, run-length coded, pixels [0-9a-f]{8}, stored [0-9a-f]{8}$"))
          .size(),
      1);
  // The same text for the same bytes anywhere.
  const std::string moved = folder.Write("elsewhere/other.taf", ReadAll(file));
  EXPECT_EQ(RunTool({"info", "--textconv", Q(moved)}).out, run.out);
}

// Git hands textconv whatever stands under the name; a file of another kind
// is still told apart by its bytes, and a damaged one shown as read.
TEST(Textconv, FilesNotWholeStillGiveTheirText) {
  TempFolder folder;
  // Four bytes that differ only in the case of the last letter: a file of another kind is reported
  // by size and crc32, so the two outputs must still differ.
  const std::string one = folder.Write("one.tgp", {'n', 'o', 't', 'e'});
  const std::string two = folder.Write("two.tgp", {'n', 'o', 't', 'E'});
  const ToolRun first = RunTool({"info", "--textconv", Q(one)});
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_TRUE(first.out.startsWith("not a TBF, TGP or TAF file: 4 bytes, crc32 ")) << first.out.toStdString();
  EXPECT_NE(RunTool({"info", "--textconv", Q(two)}).out, first.out);

  const Bytes whole = MakeTgp(ThreeFrames());
  const std::string cut = folder.Write("cut.tgp", Bytes(whole.begin(), whole.begin() + 106));
  const ToolRun damaged = RunTool({"info", "--textconv", Q(cut)});
  // A cut or unrecognised file still exits 0 so git can show its text; only a file that cannot be
  // opened at all gives exit 1.
  EXPECT_EQ(damaged.exitCode, 0);
  EXPECT_TRUE(damaged.out.contains("problem: the file ends at byte 106")) << damaged.out.toStdString();
  EXPECT_EQ(RunTool({"info", "--textconv", Q(folder.Path() / "gone.tgp")}).exitCode, 1);
}

}  // namespace
}  // namespace noxa::test
