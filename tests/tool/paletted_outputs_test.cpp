// A paletted file's frames out as indexed PNG and back, and its palette
// written alone for paint programs.

#include <gtest/gtest.h>

#include <QImage>

#include "format/coding/run_length_encoder.h"
#include "format/containers/container_writer.h"
#include "format/reading/open_container.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

// Entries 1 and 2 are one colour; entry 3 holds a value above 63, whose low
// six bits are the colour.
Palette TwinPalette() {
  // Zero-initialised, so every entry after 3 stays black; the palette is flat, three bytes per
  // entry.
  Palette palette{};
  // The export scales six-bit values to eight bits, as the test expects: 63 becomes 255 and 32
  // becomes 130. Entry 3's red of 74 keeps only its low six bits, 10, which becomes 40.
  const std::uint8_t entries[][3] = {{0, 0, 0}, {63, 0, 32}, {63, 0, 32}, {64 + 10, 21, 63}};
  for (std::size_t e = 0; e < std::size(entries); ++e) {
    // Entry e's red, green and blue sit at 3 * e, 3 * e + 1 and 3 * e + 2.
    for (std::size_t c = 0; c < 3; ++c) palette[3 * e + c] = entries[e][c];
  }
  return palette;
}

Bytes TwinTaf() {
  // Row 0 is 1, 2, 2, 1 and row 1 is 3, 0, 1, 2. Entries 1 and 2 share a colour, so only their
  // indices tell the pixels apart.
  const std::vector<std::uint8_t> indices = {1, 2, 2, 1, 3, 0, 1, 2};
  const std::vector<EncodedFrame> frames = {{1, 4, 2, EncodePairs8(indices)}};
  // Dereferences the write's result unchecked, so a failed write stops the test here.
  return *WriteTaf(kVideo8, frames, TwinPalette());
}

TEST(PalettedOutputs, IndexedPngKeepsIndicesAndPacksBackByteForByte) {
  TempFolder folder;
  const Bytes original = TwinTaf();
  const std::string source = folder.Write("twin.taf", original);
  const fs::path out = folder.Path() / "out";
  ASSERT_EQ(RunTool({"export", "--format", "png", QString::fromStdString(source), "-o", Q(out)}).exitCode, 0);
  // The export puts each input in a folder named after the file, with a folder per set inside it
  // and a numbered PNG per frame.
  const QImage png(Q(out / "twin.taf/twin/00.png"));
  ASSERT_EQ(png.format(), QImage::Format_Indexed8);
  // Pixel 1 of row 0 was written as index 2 and pixel 3 as index 1, so the indexed PNG kept the
  // index and did not pick one entry per colour.
  EXPECT_EQ(png.pixelIndex(1, 0), 2);
  EXPECT_EQ(png.pixelIndex(3, 0), 1);
  // At least the four entries used, so color(3) below is in range.
  ASSERT_GE(png.colorCount(), 4);
  EXPECT_EQ(png.color(1), qRgb(255, 0, 130));
  EXPECT_EQ(png.color(2), png.color(1));
  EXPECT_EQ(png.color(3), qRgb(40, 85, 255)) << "74 keeps its low six bits, 10";

  // Packs the exported folder back into a paletted file.
  const ToolRun pack = RunTool({"pack", Q(out / "twin.taf"), "-o", Q(folder.Path() / "re.taf")});
  ASSERT_EQ(pack.exitCode, 0) << pack.err.toStdString();
  EXPECT_TRUE(pack.out.contains("0 pixels changed")) << pack.out.toStdString();
  // Byte equality shows that every index, the palette and the frame's coding are unchanged, not
  // only the colours.
  EXPECT_EQ(ReadAll(folder.Path() / "re.taf"), original) << "entries 1 and 2 stay apart";

  // The same picture without its indices: a colour of two entries takes the
  // entry the frame had at that pixel, so nothing changes.
  png.convertToFormat(QImage::Format_RGB32).save(Q(out / "twin.taf/twin/00.png"));
  // Packs again from the RGB picture: for each pixel the colour of entries 1 and 2 must resolve to
  // the index the frame already held.
  ASSERT_EQ(RunTool({"pack", Q(out / "twin.taf"), "-o", Q(folder.Path() / "rgb.taf")}).exitCode, 0);
  EXPECT_EQ(ReadAll(folder.Path() / "rgb.taf"), original);
}

TEST(PalettedOutputs, PaletteWrittenAloneInEachPaintProgramsFormat) {
  TempFolder folder;
  const QString source = QString::fromStdString(folder.Write("twin.taf", TwinTaf()));
  // An empty entry1 or a size of 0 means that check is skipped for the format.
  struct Case {
    std::string file;
    std::string starts;  // the file's first bytes
    std::string entry1;  // entry 1 as the format writes it
    std::size_t size;
  } cases[] = {
      {"twin.gpl", "GIMP Palette\nName: twin\nColumns: 16\n#\n0 0 0\tIndex 0\n", "255 0 130\tIndex 1\n", 0},
      {"twin.pal", "JASC-PAL\r\n0100\r\n256\r\n0 0 0\r\n", "\r\n255 0 130\r\n", 0},
      {"twin.act", std::string(3, '\0') + "\xff" + std::string(1, '\0') + "\x82", "", 768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = folder.Path() / "palettes" / c.file;
    // The --palette option writes the one input's palette to the named file, its format chosen by
    // the extension.
    const ToolRun run = RunTool({"export", source, "--palette", Q(file)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const Bytes bytes = ReadAll(file);
    const std::string text(bytes.begin(), bytes.end());
    // Compares only the file's leading bytes, since the rest of each file is the other 255
    // entries.
    EXPECT_EQ(text.substr(0, c.starts.size()), c.starts);
    if (!c.entry1.empty()) {
      EXPECT_NE(text.find(c.entry1), std::string::npos);
    }
    if (c.size != 0) {
      EXPECT_EQ(bytes.size(), c.size);
    }
  }
  EXPECT_FALSE(fs::exists(folder.Path() / "palettes/twin.taf")) << "no frames are written";

  // Each is a palette pack takes back, as edit does.
  const fs::path picture = folder.Path() / "one.png";
  // Its two pixels hold the eight-bit colours of entries 1 and 3, so every pixel matches a palette
  // entry exactly.
  QImage image(2, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(255, 0, 130));
  image.setPixel(1, 0, qRgb(40, 85, 255));
  ASSERT_TRUE(image.save(Q(picture)));
  // The paletted file holds six-bit values, so entry 3's 74 is expected back as 10; it was
  // exported as 40, and 40 packs back to 10.
  Palette sixBits = TwinPalette();
  for (std::uint8_t& value : sixBits) value &= 63;
  for (const Case& c : cases) {
    SCOPED_TRACE("pack --palette " + c.file);
    const fs::path packed = folder.Path() / ("one-" + c.file + ".taf");
    // Builds a new file from the picture with the written palette, one per format.
    const ToolRun pack = RunTool(
        {"pack", "--video", "19", "--palette", Q(folder.Path() / "palettes" / c.file), Q(picture), "-o", Q(packed)});
    ASSERT_EQ(pack.exitCode, 0) << pack.err.toStdString();
    EXPECT_TRUE(pack.out.contains("0 pixels changed")) << pack.out.toStdString();
    // The palette must come back whole from each format, entries 1 and 2 included.
    EXPECT_EQ(OpenContainer(packed.string()).set.palette, sixBits);
  }

  struct Refusal {
    QStringList arguments;
    int exitCode;
    QString says;
  } refusals[] = {
      {{"export", source, "--palette", Q(folder.Path() / "twin.txt")}, 2, ".gpl, .act or .pal"},
      {{"export", source, source, "--palette", Q(folder.Path() / "two.gpl")}, 2, "one input"},
      {{"export", QString::fromStdString(folder.Write("words.tgp", MakeTgp({RawFrame(2, 2)}))), "--palette",
        Q(folder.Path() / "words.gpl")},
       1,
       "no palette"},
  };
  // Argument errors exit with 2; the TGP input, which has no palette, exits with 1.
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.arguments.join(' ').toStdString());
    const ToolRun run = RunTool(r.arguments);
    EXPECT_EQ(run.exitCode, r.exitCode);
    EXPECT_TRUE(run.err.contains(r.says)) << run.err.toStdString();
  }
}

}  // namespace
}  // namespace noxa::test
