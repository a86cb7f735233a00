// Export, edit one frame, pack: the file that comes back differs from its
// source only in that frame's pixels, because pack keeps every byte of the
// source that no decoder reads.

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "format/containers/frame_set.h"
#include "format/containers/unread_header_bytes.h"
#include "format/reading/frame_set_reader.h"
#include "support/fixtures.h"
#include "support/sprite_streams.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

// Parses a file held in memory into its frame set, so the tests can read frame counts and stream
// offsets without writing to disk.
FrameSet SetOf(const Bytes& bytes) {
  auto file = FileStream::FromBytes(bytes);
  return ReadFrameSet(*file);
}

// Every byte no decoder reads set to a pattern of its own, as a modder's
// hot spots and notes would be.
Bytes WithUnreadBytesFilled(Bytes bytes) {
  auto file = FileStream::FromBytes(bytes);
  const FrameSet set = ReadFrameSet(*file);
  // File header runs come first, then each frame's runs are appended in frame order, so one list
  // serves the fill below.
  std::vector<UnreadBytes> runs = FileHeaderUnreadBytes(*file, set);
  for (int i = 0; i < FrameCountOf(set); ++i) {
    const std::vector<UnreadBytes> frame = FrameHeaderUnreadBytes(*file, set, i);
    runs.insert(runs.end(), frame.begin(), frame.end());
  }
  // Each byte becomes 0xA0 plus its file offset, cut to eight bits, so a run's contents spell
  // where it lies: offset 4 gives a4, offset 26 gives ba, and offset 96 wraps round to 00.
  for (const UnreadBytes& run : runs) {
    for (std::size_t i = 0; i < run.bytes.size(); ++i)
      bytes[std::size_t(run.fileOffset) + i] = std::uint8_t(0xA0 + run.fileOffset + i);
  }
  // A 16-bit TAF carries a 768-byte palette (256 entries of three bytes) that is filled here apart
  // from the runs above, with i * 7 + 1 cut to eight bits: 01, 08, 0f, 16 and on.
  if (set.container == ImageFormat::Taf && set.video == kVideo16) {
    for (std::size_t i = 0; i < 768; ++i) bytes[std::size_t(kTafPaletteOffset) + i] = std::uint8_t(i * 7 + 1);
  }
  return bytes;
}

// Three sources: a 16-bit TGP with a raw frame between coded ones, a 16-bit TAF, and an 8-bit TAF
// with a palette; in each the last frame is the one edited.
TEST(KeptBytes, EditedFrameIsTheOnlyDifference) {
  const Palette palette = SpritePalette(9);
  // clang-format off
  struct Case {
    std::string file;
    Bytes bytes;
  } cases[] = {
      {"walk.tgp", MakeTgp({{1, 6, 4, SpriteStream16(24, 1)}, {0, 3, 2, SpriteRaw16(6, 2)}, {1, 5, 5, SpriteStream16(25, 3)}})},
      {"walk.taf", MakeTaf(16, {{1, 6, 4, SpriteStream16(24, 4)}, {1, 5, 5, SpriteStream16(25, 5)}})},
      {"gem.taf", MakeTaf(19, {{1, 6, 4, SpriteStream8(24, 6)}, {1, 5, 5, SpriteStream8(25, 7)}}, &palette)},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempFolder folder;
    // The name up to its first dot, "walk.tgp" giving "walk": the folder export puts the frame
    // pictures in.
    const std::string stem = c.file.substr(0, c.file.find('.'));
    // First through pack, so that the source's streams are coded as pack
    // codes them; then its unread bytes filled.
    const std::string fixture = folder.Write("fixture-" + c.file, c.bytes);
    ASSERT_EQ(RunTool({"export", QString::fromStdString(fixture), "-o", Q(folder.Path() / "first")}).exitCode, 0);
    // Export writes first/<input file name>/list.txt, which pack turns back into a file.
    ASSERT_EQ(RunTool({"pack", Q(folder.Path() / "first" / ("fixture-" + c.file) / "list.txt"), "-o",
                       Q(folder.Path() / "packed" / c.file)})
                  .exitCode,
              0);
    // The fill comes after packing, so the bytes the second pack must carry across are the
    // pattern, not whatever the first pack wrote.
    const Bytes source = WithUnreadBytesFilled(ReadAll(folder.Path() / "packed" / c.file));
    const std::string sourcePath = folder.Write(c.file, source);

    const fs::path out = folder.Path() / "out";
    // The list written here names sourcePath, the file whose unread bytes the second pack is to
    // keep.
    ASSERT_EQ(RunTool({"export", "--format", "png", QString::fromStdString(sourcePath), "-o", Q(out)}).exitCode, 0);
    const FrameSet set = SetOf(source);
    const int last = FrameCountOf(set) - 1;
    // Every case has fewer than ten frames, so "0" plus the number gives the two-digit name: a
    // last frame of 2 is out/walk.tgp/walk/02.png.
    const fs::path lastPng = out / c.file / stem / ("0" + std::to_string(last) + ".png");
    QImage edited(Q(lastPng));
    // An 8-bit source comes out as an indexed PNG, and its pixel moves to the next index, 255
    // wrapping to 0; a true-colour pixel gets the complement of its colour with alpha forced back
    // to 255, so it stays opaque and always differs.
    if (edited.format() == QImage::Format_Indexed8) {
      edited.setPixel(0, 0, (edited.pixelIndex(0, 0) + 1) % 256);
    } else {
      edited.setPixel(0, 0, ~edited.pixel(0, 0) | 0xFF000000u);
    }
    ASSERT_TRUE(edited.save(Q(lastPng)));

    const fs::path packed = folder.Path() / ("re-" + c.file);
    // Packed from this file's own export folder, which holds its list.
    const ToolRun pack = RunTool({"pack", Q(out / c.file), "-o", Q(packed)});
    ASSERT_EQ(pack.exitCode, 0) << pack.err.toStdString();
    Bytes result = ReadAll(packed);
    // Everything before the edited frame's coded data must come back unchanged.
    const auto lastStream = std::size_t(FrameOf(set, last).dataOffset);
    ASSERT_GE(result.size(), lastStream);
    // The edited frame may be coded otherwise now: its pakFlag is its own.
    const std::size_t pakFlag = set.container == ImageFormat::Taf
                                    ? std::size_t(kTafDirectoryOffset + kTafRecordSize * last)
                                    : lastStream - std::size_t(kFrameHeaderSize) + 6;
    // The pakFlag lies in the frame's directory record for a TAF and at byte 6 of the frame header
    // just before the stream for a TGP; zeroing its two bytes in both copies leaves every other
    // byte before the stream compared.
    Bytes expected = source;
    for (std::size_t i = pakFlag; i < pakFlag + 2; ++i) result[i] = expected[i] = 0;
    EXPECT_EQ(Bytes(result.begin(), result.begin() + std::ptrdiff_t(lastStream)),
              Bytes(expected.begin(), expected.begin() + std::ptrdiff_t(lastStream)))
        << "every byte before the edited frame's stream";
    // A TGP ends in a table of four bytes per frame, 12 bytes for three frames; it can match the
    // source only because the edited frame is the last, whose stream may change length while no
    // frame starts after it.
    if (set.container == ImageFormat::Tgp) {
      const std::size_t table = 4 * std::size_t(last + 1);
      EXPECT_EQ(Bytes(result.end() - std::ptrdiff_t(table), result.end()),
                Bytes(source.end() - std::ptrdiff_t(table), source.end()))
          << "the offset table after the streams";
    }
    // Without this, a pack that dropped the edit would pass.
    EXPECT_NE(result, source) << "the edit is there";
  }
}

// info --json names each run where it lies, with its bytes.
TEST(KeptBytes, InfoJsonShowsTheUnreadBytes) {
  TempFolder folder;
  // Frames one pixel high keep the runs short; filled as above, each run's hex spells its own
  // offsets.
  const Bytes tgp = WithUnreadBytesFilled(MakeTgp({RawFrame(1, 1), RawFrame(2, 1)}));
  const Bytes taf = WithUnreadBytesFilled(MakeTaf(16, {RawFrame(1, 1)}));
  const ToolRun run = RunTool({"info", "--json", QString::fromStdString(folder.Write("a.tgp", tgp)),
                               QString::fromStdString(folder.Write("b.taf", taf))});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonArray files = QJsonDocument::fromJson(run.out.toUtf8()).array();
  ASSERT_EQ(files.size(), 2);
  const QJsonObject tgpJson = files[0].toObject();
  // Two bytes at offset 4 of the file header, which starts at 0, so both offsets are 4; 0xA0 + 4
  // and + 5 give a4a5.
  EXPECT_EQ(tgpJson["unreadBytes"].toArray(),
            (QJsonArray{QJsonObject{{"fileOffset", 4}, {"headerOffset", 4}, {"hex", "a4a5"}}}));
  const QJsonArray second = tgpJson["frames"].toArray()[1].toObject()["unreadBytes"].toArray();
  ASSERT_EQ(second.size(), 2);
  // Six bytes from offset 26: 0xA0 + 26 = 0xba up to 0xbf. The second run, c2 to c5, is bytes 34
  // to 37.
  EXPECT_EQ(second[0].toObject()["fileOffset"].toInt(), 26);
  EXPECT_EQ(second[0].toObject()["hex"].toString(), "babbbcbdbebf");
  EXPECT_EQ(second[1].toObject()["hex"].toString(), "c2c3c4c5");

  const QJsonArray tafRuns = files[1].toObject()["unreadBytes"].toArray();
  ASSERT_EQ(tafRuns.size(), 3) << "bytes 8-11, 780-786 and the palette VIDEO 16 does not read";
  EXPECT_EQ(tafRuns[0].toObject()["hex"].toString(), "a8a9aaab");
  // The palette run comes third though it starts at 12, before 780.
  EXPECT_EQ(tafRuns[2].toObject()["fileOffset"].toInt(), 12);
  // 768 bytes at two hex digits each make 1536 characters.
  EXPECT_EQ(tafRuns[2].toObject()["hex"].toString().size(), 2 * 768);
  EXPECT_TRUE(tafRuns[2].toObject()["hex"].toString().startsWith("01080f16"));
}

}  // namespace
}  // namespace noxa::test
