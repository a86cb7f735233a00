// export, anim and sheet leave a file of other bytes where it is unless
// --overwrite says otherwise: a frame edited in place survives a second
// export. Writing the very same bytes again is no error, nor is a PNG of
// the very pixels (an export folder written by an earlier version).

#include <gtest/gtest.h>

#include <QImage>
#include <fstream>

#include "format/coding/run_length_encoder.h"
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

// An earlier version wrote its PNGs through Qt: other chunks, RGBA for
// opaque sheets. Its export folders take a re-export as they are; a picture
// edited there is still left and named.
TEST(Overwrite, EarlierPngsOfTheSamePixelsTakeARunAndEditedOnesAreLeft) {
  TempFolder folder;
  const QString input = QString::fromStdString(folder.Write("set.tgp", MakeTgp({RawFrame(3, 2), RawFrame(2, 2)})));
  const QString paletted =
      QString::fromStdString(folder.Write("gem.taf", MakeTaf(kVideo8, {{1, 2, 2, EncodePairs8(Bytes{1, 2, 3, 1})}})));
  const fs::path out = folder.Path() / "out";
  // clang-format off
  struct Case {
    std::string what;
    QStringList arguments;
    fs::path picture;
  } cases[] = {
      {"export", {"export", input, "-o", Q(out), "--format", "png"}, out / "set.tgp/set/01.png"},
      // #100000 is the first pixel (the word 0x1000).
      {"export, a colour clear", {"export", input, "-o", Q(out / "clear"), "--format", "png", "--transparent", "#100000"},
       out / "clear/set.tgp/set/00.png"},
      {"export of a paletted set", {"export", paletted, "-o", Q(out), "--format", "png"}, out / "gem.taf/gem/00.png"},
      {"sheet", {"sheet", input, "-o", Q(out / "sheet.png")}, out / "sheet.png"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(RunTool(c.arguments).exitCode, 0);
    QImage earlier(Q(c.picture));
    ASSERT_FALSE(earlier.isNull());
    if (earlier.format() != QImage::Format_Indexed8) earlier = earlier.convertToFormat(QImage::Format_ARGB32);
    ASSERT_TRUE(earlier.save(Q(c.picture), "PNG"));
    const Bytes earlierBytes = ReadAll(c.picture);
    const ToolRun again = RunTool(c.arguments);
    EXPECT_EQ(again.exitCode, 0) << again.out.toStdString() << again.err.toStdString();
    EXPECT_EQ(ReadAll(c.picture), earlierBytes) << "the same file: left as it is";

    if (earlier.format() == QImage::Format_Indexed8) {
      earlier.setPixel(0, 0, 4);
    } else {
      earlier.setPixel(0, 0, earlier.pixel(0, 0) ^ 0x00000100u);
    }
    ASSERT_TRUE(earlier.save(Q(c.picture), "PNG"));
    const ToolRun edited = RunTool(c.arguments);
    EXPECT_EQ(edited.exitCode, 1);
    EXPECT_TRUE((edited.out + edited.err).contains(Q(c.picture)))
        << edited.out.toStdString() << edited.err.toStdString();
  }
}

}  // namespace
}  // namespace noxa::test
