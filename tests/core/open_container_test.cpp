// The one way a container is opened from a path, and the one decode of a
// frame into a 24-bit picture of its own that every export, the thumbnailer
// and noxatool's pictures use.

#include <gtest/gtest.h>

#include "format/bgr_picture.h"
#include "format/decoders.h"
#include "format/open_container.h"
#include "format/thumbnail.h"
#include "support/fixtures.h"

namespace noxa::test {
namespace {

// The table read through a path must equal ReadFrameSet on the same bytes from memory.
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
  // Five bytes with no known signature: the file stays open, and its Size shows all five bytes are
  // there to read.
  const OpenedContainer unknown = OpenContainer(text);
  EXPECT_EQ(unknown.failure, OpenFailure::NotRecognised);
  ASSERT_TRUE(unknown.file);
  EXPECT_EQ(unknown.file->Size(), 5);
  EXPECT_EQ(ContainerFormatAt(text), ImageFormat::None);
  EXPECT_STREQ(OpenFailureText(unknown.failure), "not a TBF, TGP or TAF file (unknown signature)");

  const std::string missing = (folder.Path() / "missing.taf").string();
  // A path that does not exist gives CannotOpen and no stream, and ContainerFormatAt falls back to
  // None.
  const OpenedContainer none = OpenContainer(missing);
  EXPECT_EQ(none.failure, OpenFailure::CannotOpen);
  EXPECT_FALSE(none.file);
  EXPECT_EQ(ContainerFormatAt(missing), ImageFormat::None);
  EXPECT_STREQ(OpenFailureText(none.failure), "cannot be opened for reading");
  EXPECT_STREQ(OpenFailureText(OpenFailure::None), "");
}

TEST(DecodeToPicture, HoldsWhatDecodeFrameWritesAndRefusesWhatNoBufferHolds) {
  // Frames are 3 x 2, 4 x 0, -2 x 3 and 16385 x 8192; the last is 134,225,920 pixels, 8192 more
  // than 2^27.
  const Bytes bytes = MakeTgp({RawFrame(3, 2), {0, 4, 0, {}}, {0, -2, 3, {}}, {0, 16385, 8192, {}}});
  auto file = FileStream::FromBytes(bytes);
  const FrameSet set = ReadFrameSet(*file);

  DecodeReport report;
  const std::optional<BgrPicture> picture = DecodeToPicture(*file, set, set.frameTable[0], &report);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  // Bgr24 takes 3 bytes a pixel, so 3 x 2 needs 18.
  Bytes want(3 * 2 * 3);
  // Decoding straight into that buffer is what the picture must equal, report included.
  const DecodeReport wantReport =
      DecodeFrame(*file, set, StreamOf(set.frameTable[0]), {PixelFormat::Bgr24, 3, 2, want});
  EXPECT_EQ(Bytes(picture->bgr.begin(), picture->bgr.end()), want);
  EXPECT_EQ(report, wantReport);

  // A zero side is refused by neither check: it gives a picture with no bytes, while a negative
  // side or an oversize gives none.
  const std::optional<BgrPicture> empty = DecodeToPicture(*file, set, set.frameTable[1]);
  ASSERT_TRUE(empty) << "a side of 0 is a picture of no bytes";
  EXPECT_TRUE(empty->bgr.empty());
  EXPECT_FALSE(DecodeToPicture(*file, set, set.frameTable[2])) << "a negative side";
  EXPECT_FALSE(DecodeToPicture(*file, set, set.frameTable[3])) << "more than kMaxFramePixels";
}

TEST(Thumbnail, OfAPathOpensItOnceAndSaysWhenItCannot) {
  TempFolder folder;
  const std::string path = folder.Write("pic.tbf", MakeTbf(RawFrame(2, 2)));
  const ThumbnailResult made = MakeThumbnail(path, 4);
  ASSERT_TRUE(made.Made()) << made.error;
  auto stream = FileStream::FromBytes(MakeTbf(RawFrame(2, 2)));
  // The path form and the stream form must give the same pixels.
  EXPECT_EQ(made.picture.bgr, MakeThumbnail(*stream, 4).picture.bgr);

  // A missing file with size 0 names the file, so the path is opened before the size is checked.
  const ThumbnailResult missing = MakeThumbnail((folder.Path() / "missing.tbf").string(), 0);
  EXPECT_EQ(missing.error, "cannot be opened for reading") << "the file before the box";
  EXPECT_EQ(MakeThumbnail(path, 0).error, "size 0 is not between 1 and 2048");
  // A thumbnail's words stop before the signature detail that OpenFailureText adds.
  EXPECT_EQ(MakeThumbnail(folder.Write("x.tbf", {'x'}), 8).error, "not a TBF, TGP or TAF file");
}

}  // namespace
}  // namespace noxa::test
