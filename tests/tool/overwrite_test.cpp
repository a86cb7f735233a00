// export, anim and sheet leave a file of other bytes where it is unless
// --overwrite says otherwise: a frame edited in place survives a second
// export. Writing the very same bytes again is no error.

#include <gtest/gtest.h>

#include <fstream>

#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

void Scribble(const fs::path& path) {
  Bytes bytes = ReadAll(path);
  bytes.back() ^= 0xFF;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(Overwrite, FilesOfOtherBytesAreLeftNamedAndReplacedOnlyWhenAsked) {
  TempFolder folder;
  const QString input = QString::fromStdString(folder.Write("set.tgp", MakeTgp({RawFrame(3, 2), RawFrame(2, 2)})));
  const fs::path out = folder.Path() / "out", pngOut = folder.Path() / "png";
  // clang-format off
  struct Case {
    std::string what;
    QStringList arguments;
    fs::path edited;  // the file changed between runs
    QStringList changedArguments;  // a run that would write other bytes
  } cases[] = {
      {"export", {"export", input, "-o", Q(out)}, out / "set.tgp/set/01.tga", {"--frames", "0-1"}},
      {"export png", {"export", input, "-o", Q(pngOut), "--format", "png"}, pngOut / "set.tgp/set/00.png", {}},
      {"anim", {"anim", input, "-o", Q(folder.Path() / "set.gif")}, folder.Path() / "set.gif", {"--fps", "5"}},
      {"sheet", {"sheet", input, "-o", Q(folder.Path() / "sheet.png")}, folder.Path() / "sheet.png",
       {"--padding", "1"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(RunTool(c.arguments).exitCode, 0);
    const Bytes written = ReadAll(c.edited);
    const ToolRun same = RunTool(c.arguments);
    EXPECT_EQ(same.exitCode, 0) << "the same bytes again: " << same.out.toStdString() << same.err.toStdString();

    Scribble(c.edited);
    const Bytes edited = ReadAll(c.edited);
    const ToolRun left = RunTool(c.arguments + c.changedArguments);
    EXPECT_EQ(left.exitCode, 1);
    EXPECT_TRUE((left.out + left.err).contains(Q(c.edited))) << left.out.toStdString() << left.err.toStdString();
    EXPECT_TRUE((left.out + left.err).contains("--overwrite")) << left.out.toStdString() << left.err.toStdString();
    EXPECT_EQ(ReadAll(c.edited), edited) << "left as it was";

    const ToolRun replaced = RunTool(c.arguments + QStringList{"--overwrite"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(ReadAll(c.edited), written);
  }
  // The list of an export whose frame was left still names that frame, so
  // that pack takes the edited picture.
  Scribble(pngOut / "set.tgp/set/01.png");
  ASSERT_EQ(RunTool({"export", input, "-o", Q(pngOut), "--format", "png", "-q"}).exitCode, 1);
  const Bytes list = ReadAll(pngOut / "set.tgp/list.txt");
  EXPECT_NE(std::string(list.begin(), list.end()).find("set\\01.png"), std::string::npos);
}

}  // namespace
}  // namespace noxa::test
