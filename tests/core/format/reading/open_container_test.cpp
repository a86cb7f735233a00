// The one way a container is opened from a path, and the one decode of a
// frame into a 24-bit picture of its own that every export, the thumbnailer
// and noxatool's pictures use.

#include <gtest/gtest.h>

#include "format/decoding/decoders.h"
#include "format/decoding/frame_decode.h"
#include "format/previews/thumbnail.h"
#include "format/reading/frame_set_reader.h"
#include "format/reading/open_container.h"
#include "support/fixtures.h"

namespace noxa::test {
namespace {

TEST(OpenContainer, ReadsTheWholeContainerOrSaysWhyNot) {
  TempFolder folder;
  const Bytes tgp = MakeTgp({RawFrame(3, 2), RawFrame(1, 1)});
  const std::string path = folder.Write("set.tgp", tgp);
  const OpenedContainer opened = OpenContainer(path);
  ASSERT_TRUE(opened.Recognised());
  ASSERT_TRUE(opened.file);
  auto again = FileStream::FromBytes(tgp);
  const FrameSet read = ReadFrameSet(*again);
  EXPECT_EQ(opened.set.container, ImageFormat::Tgp);
  EXPECT_EQ(opened.set.frameTable, read.frameTable);
  EXPECT_EQ(ContainerFormatAt(path), ImageFormat::Tgp);

  // Not recognised: kept open for a caller that reads the bytes its own way.
  const std::string text = folder.Write("notes.tgp", {'n', 'o', 't', 'e', 's'});
  const OpenedContainer unknown = OpenContainer(text);
  EXPECT_EQ(unknown.failure, OpenFailure::NotRecognised);
  ASSERT_TRUE(unknown.file);
  EXPECT_EQ(unknown.file->Size(), 5);
  EXPECT_EQ(ContainerFormatAt(text), ImageFormat::None);
  EXPECT_STREQ(OpenFailureText(unknown.failure), "not a TBF, TGP or TAF file (unknown signature)");

  const std::string missing = (folder.Path() / "missing.taf").string();
  const OpenedContainer none = OpenContainer(missing);
  EXPECT_EQ(none.failure, OpenFailure::CannotOpen);
  EXPECT_FALSE(none.file);
  EXPECT_EQ(ContainerFormatAt(missing), ImageFormat::None);
  EXPECT_STREQ(OpenFailureText(none.failure), "cannot be opened for reading");
  EXPECT_STREQ(OpenFailureText(OpenFailure::None), "");
}

TEST(Thumbnail, OfAPathOpensItOnceAndSaysWhenItCannot) {
  TempFolder folder;
  const std::string path = folder.Write("pic.tbf", MakeTbf(RawFrame(2, 2)));
  const ThumbnailResult made = MakeThumbnail(path, 4);
  ASSERT_TRUE(made.Made()) << made.error;
  auto stream = FileStream::FromBytes(MakeTbf(RawFrame(2, 2)));
  EXPECT_EQ(made.picture.bytes, MakeThumbnail(*stream, 4).picture.bytes);

  const ThumbnailResult missing = MakeThumbnail((folder.Path() / "missing.tbf").string(), 0);
  EXPECT_EQ(missing.error, "cannot be opened for reading") << "the file before the box";
  EXPECT_EQ(MakeThumbnail(path, 0).error, "size 0 is not between 1 and 2048");
  EXPECT_EQ(MakeThumbnail(folder.Write("x.tbf", {'x'}), 8).error, "not a TBF, TGP or TAF file");
}

}  // namespace
}  // namespace noxa::test
