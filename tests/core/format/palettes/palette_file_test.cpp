// Palette files: each kind written and read back to the same palette, the
// palette of an 8-bit TAF read, and each kind of damage refused with its line.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "format/palettes/palette_file.h"
#include "support/fixtures.h"

namespace noxa::test {
namespace {

// Every byte is (i*7 + i/3) % 64, so it stays in the 6-bit range 0..63 that palettes hold here,
// and neighbouring bytes differ.
Palette Rainbow() {
  Palette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = std::uint8_t((i * 7 + i / 3) % 64);
  return palette;
}

// Copies the string byte for byte, so strings built with explicit lengths keep their embedded zero
// bytes.
Bytes AsBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(PaletteFile, EachKindWrittenReadsBackTheSamePalette) {
  const Palette palette = Rainbow();
  const struct {
    PaletteFileKind kind;
    const char* extension;
    std::size_t size;  // 0: text of no fixed size
  } kinds[] = {{PaletteFileKind::Gimp, ".gpl", 0},
               {PaletteFileKind::Photoshop, ".act", 768},
               {PaletteFileKind::Jasc, ".pal", 0},
               {PaletteFileKind::Riff, ".pal", 24 + 1024}};
  // Size is checked only for the binary kinds: .act is 256 * 3 = 768 bytes, and RIFF is a 24-byte
  // header plus 256 * 4 bytes. JASC and RIFF share ".pal", so the reader must tell them apart by
  // content.
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.extension + std::to_string(int(kind.kind)));
    const std::string bytes = PaletteFileBytes(palette, kind.kind, "fire");
    if (kind.size) {
      EXPECT_EQ(bytes.size(), kind.size);
    }
    std::string error;
    const auto read = ReadPaletteBytes(AsBytes(bytes), kind.extension, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->entries, 256);
    EXPECT_EQ(read->palette, palette);
  }
}

TEST(PaletteFile, RiffHeaderIsMicrosofts) {
  const std::string bytes = PaletteFileBytes(Rainbow(), PaletteFileKind::Riff, "");
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "PAL data");
  // RIFF size 1040, chunk size 1028, version 0x0300, 256 entries.
  EXPECT_EQ(AsBytes(bytes.substr(4, 4)), (Bytes{0x10, 0x04, 0, 0}));
  // Bytes 16..23 are the data chunk's size of 1028 (4 bytes of version and count plus 1024 bytes
  // of entries), then version 0x0300 and count 0x0100, both little-endian. The RIFF size of 1040
  // is the file's 1048 bytes less the 8 of "RIFF" and its size field.
  EXPECT_EQ(AsBytes(bytes.substr(16, 8)), (Bytes{0x04, 0x04, 0, 0, 0x00, 0x03, 0x00, 0x01}));
}

TEST(PaletteFile, ShorterPalettesFillTheFirstEntries) {
  // A 772-byte .act is 768 colour bytes followed by a big-endian count and a transparent index,
  // where 0xFFFF means none. 8-bit levels are quartered into 6 bits: 255 to 63, 128 to 32, 4 to 1,
  // and 8 to 2.
  Bytes act(772, 0);
  act[0] = 255, act[1] = 128, act[2] = 4;  // entry 0
  act[768] = 0, act[769] = 2;              // two colours, big-endian
  act[770] = 0xFF, act[771] = 0xFF;        // no transparent entry
  act[3] = 8;                              // entry 1
  act[6] = 200;                            // entry 2: past the count
  std::string error;
  // An upper-case extension is accepted. Entry 2 lies past the count of two, so palette byte 6
  // stays 0 rather than taking 200/4.
  auto read = ReadPaletteBytes(act, ".ACT", error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->entries, 2);
  EXPECT_EQ((Bytes{read->palette[0], read->palette[1], read->palette[2], read->palette[3], read->palette[6]}),
            (Bytes{63, 32, 1, 2, 0}));

  // Both 255 and 252 become 63, and palette byte 5 is entry 1's blue.
  read = ReadPaletteBytes(AsBytes("JASC-PAL\n0100\n2\n255 0 0\n0 0 252\n"), ".pal", error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->entries, 2);
  EXPECT_EQ(read->palette[0], 63);
  EXPECT_EQ(read->palette[5], 63);

  // The Name and Columns lines and the comment are skipped. Spaces and tabs both separate values,
  // and the trailing colour name is ignored, so 4, 8 and 12 become 1, 2 and 3.
  read = ReadPaletteBytes(AsBytes("GIMP Palette\nName: x\nColumns: 4\n# a comment\n  4   8  12\tred\n"), ".gpl", error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->entries, 1);
  EXPECT_EQ((Bytes{read->palette[0], read->palette[1], read->palette[2]}), (Bytes{1, 2, 3}));
}

// Only VIDEO 19 carries a palette. In the cut file, 300 bytes after the 12-byte header give 300 /
// 3 = 100 whole colours.
TEST(PaletteFile, TafPaletteIsTakenOnlyFromAPalettedFile) {
  const Palette palette = Rainbow();
  std::string error;
  const auto read = ReadPaletteBytes(MakeTaf(19, {RawFrame(2, 2)}, &palette), ".taf", error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->palette, palette);

  EXPECT_FALSE(ReadPaletteBytes(MakeTaf(16, {RawFrame(2, 2)}), ".taf", error));
  EXPECT_EQ(error, "has no palette: its VIDEO is 16, not 19");
  Bytes cut = MakeTaf(19, {}, &palette);
  cut.resize(12 + 300);
  EXPECT_FALSE(ReadPaletteBytes(cut, ".taf", error));
  EXPECT_EQ(error, "cut short: 100 of 256 colours");
}

TEST(PaletteFile, DamagedFilesAreRefusedWithALine) {
  // The RIFF file is built once and cut up below. Cutting to 24 + 40 + 2 bytes leaves 10 whole
  // entries. "riff other" is 28 bytes, past the 24-byte header, so the complaint is the missing
  // "PAL data". A 767-byte .pal matches no kind, so the error lists every kind.
  std::string riff = PaletteFileBytes(Rainbow(), PaletteFileKind::Riff, "");
  const struct {
    const char* name;
    std::string bytes;
    const char* extension;
    const char* error;
  } cases[] = {
      {"jasc cut short", "JASC-PAL\r\n0100\r\n16\r\n1 2 3\r\n", ".pal", "cut short: 1 of 16 colours"},
      {"jasc count", "JASC-PAL\r\n0100\r\n300\r\n", ".pal", "a JASC-PAL file of 1 to 256 colours, not \"300\""},
      {"jasc colour", "JASC-PAL\r\n0100\r\n1\r\n1 2 300\r\n", ".pal",
       "colour 0 is not three numbers of 0 to 255: \"1 2 300\""},
      {"jasc version", "JASC-PAL\r\n0200\r\n1\r\n", ".pal", "not a JASC-PAL file (no 0100 line)"},
      {"riff cut short", riff.substr(0, 24 + 4 * 10 + 2), ".pal", "cut short: 10 of 256 colours"},
      {"riff header", riff.substr(0, 20), ".pal", "cut short: a RIFF palette's header is 24 bytes"},
      {"riff other", std::string("RIFF\4\0\0\0WAVEfmt ", 16) + std::string(12, ' '), ".pal",
       "a RIFF file, but not a palette (no \"PAL data\")"},
      {"act size", std::string(700, '\0'), ".act", "768 or 772 bytes for a .act, not 700"},
      {"act long", std::string(769, '\0'), ".act", "768 or 772 bytes for a .act, not 769"},
      {"gimp line", "GIMP Palette\n1 2\n", ".gpl", "line 2 is not a colour of three numbers of 0 to 255"},
      {"gimp empty", "GIMP Palette\nName: none\n", ".gpl", "a GIMP palette of no colours"},
      {"raw size", std::string(767, '\0'), ".pal",
       "not a palette: a TAF file of VIDEO 19, JASC-PAL, RIFF, GIMP or .act palette, or 768 bytes of palette (this "
       "has 767 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(ReadPaletteBytes(AsBytes(c.bytes), c.extension, error));
    EXPECT_EQ(error, c.error);
  }
}

// Each prefix is shorter than the whole file. Only RIFF prefixes are required to fail, since the
// header gives the length. For text kinds the test asks only that any refusal carries a message.
TEST(PaletteFile, EveryPrefixOfAFileIsReadOrRefusedSafely) {
  for (const PaletteFileKind kind : {PaletteFileKind::Riff, PaletteFileKind::Jasc, PaletteFileKind::Gimp}) {
    const std::string bytes = PaletteFileBytes(Rainbow(), kind, "x");
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      std::string error;
      const auto read = ReadPaletteBytes(AsBytes(bytes.substr(0, size)), ".pal", error);
      // A RIFF palette has its length; text has no end mark, so only a line a GIMP file lacks goes unseen.
      if (kind == PaletteFileKind::Riff) {
        EXPECT_FALSE(read) << size;
      }
      if (!read) {
        EXPECT_FALSE(error.empty());
      }
    }
  }
}

// A palette of fewer colours than 256 over the set's: those entries, and
// the set's past them, at each end of the range.
TEST(PaletteFile, AShortPaletteReplacesItsEntriesAndKeepsTheRest) {
  const Palette under = Rainbow();
  PaletteRead read;
  read.palette.fill(60);
  const struct {
    int entries;
    int replaced;  // the entries taken from the file
    const char* says;
  } cases[] = {{1, 1, "entry 0 replaced, 1-255 kept"},
               {16, 16, "entries 0-15 replaced, 16-255 kept"},
               {255, 255, "entries 0-254 replaced, 255 kept"},
               {256, 256, ""},
               {0, 256, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entries);
    read.entries = c.entries;
    // PaletteOver takes the first entries * 3 bytes from the read palette (all 60) and the rest
    // from under; for example, 16 entries replace bytes 0..47. A count of 0 is treated like 256,
    // so the whole palette is replaced.
    const Palette over = PaletteOver(read, under);
    const auto given = std::ptrdiff_t(c.replaced) * 3;
    EXPECT_TRUE(std::all_of(over.begin(), over.begin() + given, [](std::uint8_t v) { return v == 60; }));
    EXPECT_TRUE(std::equal(over.begin() + given, over.end(), under.begin() + given));
    // The text is empty when nothing is kept (0 or 256 entries). Otherwise it names the replaced
    // range and the kept range, using "entry" for a single one.
    EXPECT_EQ(EntriesReplacedText(c.entries), c.says);
  }
}

}  // namespace
}  // namespace noxa::test
