/*
 * Reads palette files of several kinds into a PaletteRead and writes a palette back out.
 * ReadPaletteFile loads the bytes, and ReadPaletteBytes chooses a reader by the bytes' signature
 * (TAF, JASC-PAL, RIFF, GIMP), then by a .act extension, and last takes any 768-byte file as a
 * bare palette. Each reader either fills `read.palette` and sets `entries` to the colours it gave,
 * or refuses through Refused with a one-line reason. PaletteOver lays those entries over an
 * existing palette, and EntriesReplacedText describes the split.
 */
#include "format/palettes/palette_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <vector>

#include "format/containers/input_file.h"
#include "format/pixels/pixel_format.h"

namespace noxa {
namespace {

constexpr int kEntries = 256;
constexpr std::size_t kRiffHeader = 24;  // "RIFF", size, "PAL ", "data", size, version, count

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

void PutLe(std::string& bytes, std::uint32_t value, int size) {
  // Least significant byte first: PutLe(bytes, 0x0300, 2) appends 0x00 and then 0x03.
  for (int i = 0; i < size; ++i) bytes += char((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetLe(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + std::size_t(i)];
  return value;
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view text) {
  return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
}

void SetEntry(PaletteRead& read, int entry, unsigned red, unsigned green, unsigned blue) {
  // The file's 0-255 components are stored shifted right by two: 255 becomes 63, 4 becomes 1 and 3
  // becomes 0.
  read.palette[std::size_t(entry) * 3] = std::uint8_t(red >> 2);
  read.palette[std::size_t(entry) * 3 + 1] = std::uint8_t(green >> 2);
  read.palette[std::size_t(entry) * 3 + 2] = std::uint8_t(blue >> 2);
}

std::optional<PaletteRead> Refused(std::string& error, std::string why) {
  error = std::move(why);
  return std::nullopt;
}

std::string CutShort(int have, int want) {
  return "cut short: " + std::to_string(have) + " of " + std::to_string(want) + " colours";
}

// The lines of a text file, without their ends (\n or \r\n).
std::vector<std::string_view> Lines(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Only one carriage return is cut. A final line feed leaves no empty last line, because the
    // loop ends when `start` reaches the end of the text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Up to `count` whole numbers at the start of `line`, separated by blanks.
std::vector<int> Numbers(std::string_view line, std::size_t count) {
  std::vector<int> numbers;
  const char* at = line.data();
  const char* end = line.data() + line.size();
  while (numbers.size() < count) {
    while (at < end && (*at == ' ' || *at == '\t')) ++at;
    int value = 0;
    // from_chars also takes a leading minus, so "-1" is read here and refused later by IsColour.
    // Text after the numbers asked for, such as GIMP's "Index 0", is left unread, and "12 x 3"
    // stops at {12}.
    const auto [next, failure] = std::from_chars(at, end, value);
    if (failure != std::errc() || next == at) break;
    numbers.push_back(value);
    at = next;
  }
  return numbers;
}

bool IsColour(const std::vector<int>& numbers) {
  return numbers.size() == 3 && std::all_of(numbers.begin(), numbers.end(), [](int v) { return v >= 0 && v <= 255; });
}

std::optional<PaletteRead> ReadJasc(std::span<const std::uint8_t> bytes, std::string& error) {
  const std::vector<std::string_view> lines = Lines(bytes);
  if (lines.size() < 3 || lines[1] != "0100") return Refused(error, "not a JASC-PAL file (no 0100 line)");
  const std::vector<int> count = Numbers(lines[2], 1);
  if (count.size() != 1 || count[0] < 1 || count[0] > kEntries) {
    return Refused(error, "a JASC-PAL file of 1 to 256 colours, not \"" + std::string(lines[2]) + "\"");
  }
  PaletteRead read;
  read.entries = count[0];
  for (int entry = 0; entry < read.entries; ++entry) {
    const std::size_t at = 3 + std::size_t(entry);
    // A missing or blank line before `entries` colours ends the read: a count of 16 with ten
    // colour lines gives "cut short: 10 of 16 colours". Lines past the count are ignored.
    if (at >= lines.size() || lines[at].empty()) return Refused(error, CutShort(entry, read.entries));
    const std::vector<int> rgb = Numbers(lines[at], 3);
    if (!IsColour(rgb)) {
      return Refused(error, "colour " + std::to_string(entry) + " is not three numbers of 0 to 255: \"" +
                                std::string(lines[at]) + "\"");
    }
    SetEntry(read, entry, unsigned(rgb[0]), unsigned(rgb[1]), unsigned(rgb[2]));
  }
  return read;
}

std::optional<PaletteRead> ReadGimp(std::span<const std::uint8_t> bytes, std::string& error) {
  PaletteRead read;
  const std::vector<std::string_view> lines = Lines(bytes);
  for (std::size_t at = 1; at < lines.size(); ++at) {
    const std::string_view line = lines[at];
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#' || line.starts_with("Name:") ||
        line.starts_with("Columns:")) {
      continue;
    }
    const std::vector<int> rgb = Numbers(line, 3);
    if (!IsColour(rgb)) {
      return Refused(error, "line " + std::to_string(at + 1) + " is not a colour of three numbers of 0 to 255");
    }
    // The check comes after the colour test, so the 257th colour line is what refuses the file.
    if (read.entries == kEntries) return Refused(error, "more than 256 colours");
    SetEntry(read, read.entries++, unsigned(rgb[0]), unsigned(rgb[1]), unsigned(rgb[2]));
  }
  if (read.entries == 0) return Refused(error, "a GIMP palette of no colours");
  return read;
}

std::optional<PaletteRead> ReadRiff(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() < kRiffHeader) return Refused(error, "cut short: a RIFF palette's header is 24 bytes");
  if (!std::equal(bytes.begin() + 8, bytes.begin() + 16, reinterpret_cast<const std::uint8_t*>("PAL data"))) {
    return Refused(error, "a RIFF file, but not a palette (no \"PAL data\")");
  }
  // The count is the little-endian word at offset 22, after the version word at 20. Each entry is
  // four bytes, red, green and blue and a fourth byte that is not read.
  const int count = int(GetLe(bytes, 22, 2));
  if (count < 1 || count > kEntries) {
    return Refused(error, "a RIFF palette of 1 to 256 colours, not " + std::to_string(count));
  }
  // Only (size - 24) / 4 entries are present: a 124-byte file claiming 256 colours has 25 and is
  // refused with "cut short: 25 of 256 colours".
  const int have = int(std::min<std::size_t>((bytes.size() - kRiffHeader) / 4, std::size_t(count)));
  if (have < count) return Refused(error, CutShort(have, count));
  PaletteRead read;
  read.entries = count;
  for (int entry = 0; entry < count; ++entry) {
    const std::size_t at = kRiffHeader + std::size_t(entry) * 4;
    SetEntry(read, entry, bytes[at], bytes[at + 1], bytes[at + 2]);
  }
  return read;
}

std::optional<PaletteRead> ReadTaf(std::span<const std::uint8_t> bytes, std::string& error) {
  constexpr std::size_t kPaletteAt = 12;
  if (bytes.size() < 6) return Refused(error, "cut short: a TAF file's header is 8 bytes");
  // VIDEO is the signed little-endian word at offset 4, and only kVideo8 files are read for a
  // palette.
  const auto video = std::int16_t(GetLe(bytes, 4, 2));
  if (video != kVideo8) {
    return Refused(error, "has no palette: its VIDEO is " + std::to_string(video) + ", not 19");
  }
  if (bytes.size() < kPaletteAt + 768) {
    // Counts the whole entries after offset 12: a 600-byte file gives (600 - 12) / 3 = 196 of 256.
    return Refused(error, CutShort(int((bytes.size() - std::min(bytes.size(), kPaletteAt)) / 3), kEntries));
  }
  PaletteRead read;
  read.entries = kEntries;
  // TAF palette bytes are copied as they stand, without SetEntry's shift.
  std::copy_n(bytes.begin() + kPaletteAt, read.palette.size(), read.palette.begin());
  return read;
}

std::optional<PaletteRead> ReadAct(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() != 768 && bytes.size() != 772) {
    return Refused(error, "768 or 772 bytes for a .act, not " + std::to_string(bytes.size()));
  }
  PaletteRead read;
  read.entries = kEntries;
  if (bytes.size() == 772) {
    // Photoshop's count is big-endian; 0 or anything past 256 stands for all of them.
    const int count = (bytes[768] << 8) | bytes[769];
    // A count outside 1 to 256 leaves `entries` at 256, so all 768 bytes are read.
    if (count >= 1 && count <= kEntries) read.entries = count;
  }
  for (int entry = 0; entry < read.entries; ++entry) {
    const std::size_t at = std::size_t(entry) * 3;
    SetEntry(read, entry, bytes[at], bytes[at + 1], bytes[at + 2]);
  }
  return read;
}

}  // namespace

Palette PaletteOver(const PaletteRead& read, const Palette& under) {
  Palette palette = under;
  // A read of 1 to 255 entries replaces only its first entries*3 bytes. Sixteen entries copy 48
  // bytes, and entries 16-255 keep `under`'s colours; any other count copies all 768 bytes.
  const int entries = read.entries >= 1 && read.entries < kEntries ? read.entries : kEntries;
  const std::size_t given = std::size_t(entries) * 3;
  std::copy_n(read.palette.begin(), given, palette.begin());
  return palette;
}

std::string EntriesReplacedText(int entries) {
  if (entries <= 0 || entries >= kEntries) return "";
  // For 16 the text is "entries 0-15 replaced, 16-255 kept"; 1 gives "entry 0" and 255 gives "255
  // kept". Counts of 0 or 256 give an empty text, since nothing is split.
  const std::string replaced = entries == 1 ? "entry 0" : "entries 0-" + std::to_string(entries - 1);
  const std::string kept =
      entries == kEntries - 1 ? "255" : std::to_string(entries) + "-" + std::to_string(kEntries - 1);
  return replaced + " replaced, " + kept + " kept";
}

std::optional<PaletteFileKind> PaletteFileKindOf(const std::string& extension) {
  const std::string lower = Lower(extension);
  if (lower == ".gpl") return PaletteFileKind::Gimp;
  if (lower == ".act") return PaletteFileKind::Photoshop;
  if (lower == ".pal") return PaletteFileKind::Jasc;
  return std::nullopt;
}

std::string PaletteFileBytes(const Palette& palette, PaletteFileKind kind, const std::string& name) {
  std::string bytes;
  if (kind == PaletteFileKind::Gimp) bytes = "GIMP Palette\nName: " + name + "\nColumns: 16\n#\n";
  if (kind == PaletteFileKind::Jasc) bytes = "JASC-PAL\r\n0100\r\n256\r\n";
  if (kind == PaletteFileKind::Riff) {
    bytes = "RIFF";
    // The RIFF size counts the bytes after the size field: "PAL data" (8), the data size (4),
    // version and count (4) and 256 four-byte entries, 1040 in all. The data size is 4 + 1024 =
    // 1028.
    PutLe(bytes, 4 + 8 + 4 + kEntries * 4, 4);
    bytes += "PAL data";
    PutLe(bytes, 4 + kEntries * 4, 4);
    PutLe(bytes, 0x0300, 2);
    PutLe(bytes, kEntries, 2);
  }
  for (int entry = 0; entry < kEntries; ++entry) {
    const TrueColour c = PaletteEntryToTrueColour(palette, std::uint8_t(entry));
    const std::string rgb = std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue);
    switch (kind) {
      case PaletteFileKind::Photoshop: bytes += {char(c.red), char(c.green), char(c.blue)}; break;
      case PaletteFileKind::Gimp: bytes += rgb + "\tIndex " + std::to_string(entry) + "\n"; break;
      case PaletteFileKind::Jasc: bytes += rgb + "\r\n"; break;
      case PaletteFileKind::Riff: bytes += {char(c.red), char(c.green), char(c.blue), '\0'}; break;
    }
  }
  return bytes;
}

std::optional<PaletteRead> ReadPaletteBytes(std::span<const std::uint8_t> bytes, const std::string& extension,
                                            std::string& error) {
  if (StartsWith(bytes, std::string_view("TAF\0", 4))) return ReadTaf(bytes, error);
  if (StartsWith(bytes, "JASC-PAL")) return ReadJasc(bytes, error);
  if (StartsWith(bytes, "RIFF")) return ReadRiff(bytes, error);
  if (StartsWith(bytes, "GIMP Palette")) return ReadGimp(bytes, error);
  // Signatures are tested before the extension, so a .act file that starts with one of them is
  // read as that kind.
  if (Lower(extension) == ".act") return ReadAct(bytes, error);
  if (bytes.size() != 768) {
    return Refused(error,
                   "not a palette: a TAF file of VIDEO 19, JASC-PAL, RIFF, GIMP or .act palette, or "
                   "768 bytes of palette (this has " +
                       std::to_string(bytes.size()) + " bytes)");
  }
  PaletteRead read;
  read.entries = kEntries;
  // A bare 768-byte file is copied as it stands, like a TAF palette, without SetEntry's shift.
  std::copy(bytes.begin(), bytes.end(), read.palette.begin());
  return read;
}

std::optional<PaletteRead> ReadPaletteFile(const std::string& path, std::string& error) {
  // A TAF file's frames are of no use here, however many there are.
  constexpr std::size_t kTafPaletteEnd = 12 + 768;
  // The first read asks for no more than the 780 bytes a TAF palette needs. Only a file that does
  // not start as a TAF is read again whole, up to kPaletteInput.
  std::optional<std::vector<std::uint8_t>> bytes = ReadInputHead(path, kTafPaletteEnd, error);
  if (bytes && !StartsWith(*bytes, std::string_view("TAF\0", 4))) bytes = ReadInputFile(path, kPaletteInput, error);
  if (!bytes) return std::nullopt;
  return ReadPaletteBytes(*bytes, std::filesystem::path(path).extension().string(), error);
}

}  // namespace noxa
