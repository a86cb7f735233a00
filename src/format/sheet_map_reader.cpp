/*
 * Reads a sheet's JSON map back into frame rectangles, and cuts one frame out of the sheet's
 * picture. ReadSheetMapJson strips a byte-order mark and parses the text with JsonParser into a
 * Json tree. ReadLayout then picks one of three shapes, a "textures" list, a "frames" array or a
 * "frames" object. It passes the rows through MapRows, which appends to the caller's frame vector
 * and writes any failure into the caller's error string. CutSheetRectangle works apart from these,
 * copying a frame's rows once it has checked that the rectangle lies inside the sheet.
 */
#include "format/sheet_map_reader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

namespace noxa {
namespace {

// A JSON value, as much of one as a sheet's map needs. An object's keys are
// kept sorted, the last of a repeated key winning, as JSON readers keep them.
struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json> members;

  bool IsObject() const { return kind == Kind::Object; }
  bool IsArray() const { return kind == Kind::Array; }
  bool IsString() const { return kind == Kind::String; }
  // The member `key`, or null for a missing one or for a value that is no object.
  const Json& operator[](const std::string& key) const {
    // One shared null value is returned for any missing key, so chained lookups such as
    // root["meta"]["image"] need no checks in between.
    static const Json none;
    const auto found = members.find(key);
    return found == members.end() ? none : found->second;
  }
};

// A reader that refuses what is not JSON with a reason and the byte where
// it found it, and refuses nesting past a depth no map has.
class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  // The value must be followed by nothing but whitespace; the message names the first reason
  // recorded and the byte where parsing stopped.
  std::optional<Json> Document(std::string& error) {
    Json value;
    if (Value(value, 0)) {
      Space();
      if (at_ == text_.size()) return value;
      Fail("garbage at the end");
    }
    error = "not JSON (" + reason_ + " at byte " + std::to_string(at_) + ")";
    return std::nullopt;
  }

 private:
  // Each object or array adds one level, so 64 levels of nesting pass and the 65th is refused.
  static constexpr int kDeepest = 64;

  // Only the first reason is kept: when String fails inside a key, its reason stands and "missing
  // name" is dropped.
  bool Fail(const char* reason) {
    if (reason_.empty()) reason_ = reason;
    return false;
  }

  // Only the four whitespace characters JSON allows are skipped.
  void Space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  bool Take(char c) {
    Space();
    if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
    return false;
  }

  // The literal must match exactly; "tru" at the end of the text compares short and fails.
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return Fail("illegal value");
    at_ += word.size();
    return true;
  }

  bool Value(Json& value, int depth) {
    if (depth > kDeepest) return Fail("too deeply nested");
    Space();
    if (at_ >= text_.size()) return Fail("unterminated value");
    switch (text_[at_]) {
      case '{': return Object(value, depth);
      case '[': return Array(value, depth);
      // For true and false only the kind is recorded, not which word was read.
      case '"': value.kind = Json::Kind::String; return String(value.text);
      case 't': value.kind = Json::Kind::Bool; return Word("true");
      case 'f': value.kind = Json::Kind::Bool; return Word("false");
      // A null keeps the value's default kind, Null.
      case 'n': return Word("null");
      // Anything not started by a known character is tried as a number, which refuses it if it
      // does not parse.
      default: return Number(value);
    }
  }

  bool Object(Json& value, int depth) {
    value.kind = Json::Kind::Object;
    ++at_;
    if (Take('}')) return true;
    do {
      Space();
      std::string key;
      if (at_ >= text_.size() || text_[at_] != '"' || !String(key)) return Fail("missing name");
      if (!Take(':')) return Fail("missing name separator");
      Json member;
      if (!Value(member, depth + 1)) return false;
      // A repeated key replaces the earlier member, so the last one wins.
      value.members.insert_or_assign(std::move(key), std::move(member));
    } while (Take(','));
    return Take('}') || Fail("unterminated object");
  }

  bool Array(Json& value, int depth) {
    value.kind = Json::Kind::Array;
    ++at_;
    if (Take(']')) return true;
    do {
      // The item is made in place first and parsed into, so nothing is copied afterwards.
      value.items.emplace_back();
      if (!Value(value.items.back(), depth + 1)) return false;
    } while (Take(','));
    return Take(']') || Fail("unterminated array");
  }

  // Encodes a code point as UTF-8; for example 0xE9 gives the bytes 0xC3 0xA9.
  static void Utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6)), out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += char(0xE0 | (code >> 12)), out += char(0x80 | ((code >> 6) & 0x3F)), out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xF0 | (code >> 18)), out += char(0x80 | ((code >> 12) & 0x3F));
      out += char(0x80 | ((code >> 6) & 0x3F)), out += char(0x80 | (code & 0x3F));
    }
  }

  // Exactly four hex digits of either case; "00e9" gives 233.
  bool Hex4(unsigned& code) {
    if (at_ + 4 > text_.size()) return Fail("illegal escape sequence");
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return Fail("illegal escape sequence");
      code = code * 16 + unsigned(digit);
    }
    return true;
  }

  bool String(std::string& out) {
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // Raw control characters below 0x20 are refused inside strings; they must be escaped.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("illegal character in string");
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash at the very end leaves the loop and fails as an unterminated string.
      if (at_ >= text_.size()) break;
      const char escaped = text_[at_++];
      switch (escaped) {
        case '"':
        case '\\':
        case '/': out += escaped; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = 0;
          if (!Hex4(code)) return false;
          // A pair of surrogates is one character.
          if (code >= 0xD800 && code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
            at_ += 2;
            unsigned low = 0;
            if (!Hex4(low)) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          Utf8(out, code);
          break;
        }
        default: return Fail("illegal escape sequence");
      }
    }
    return Fail("unterminated string");
  }

  // Collects an optional minus and then a run of digits, points, exponent letters and signs;
  // strtod must consume all of it, or else the position goes back to the value's first byte for
  // the error message.
  bool Number(Json& value) {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    while (at_ < text_.size() && std::string_view("0123456789.eE+-").find(text_[at_]) != std::string_view::npos) ++at_;
    const std::string digits(text_.substr(start, at_ - start));
    char* end = nullptr;
    value.number = digits.empty() ? 0 : std::strtod(digits.c_str(), &end);
    if (digits.empty() || end != digits.c_str() + digits.size()) return at_ = start, Fail("illegal value");
    value.kind = Json::Kind::Number;
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string reason_;
};

// Accepts numbers from 0 to INT_MAX without a fraction: 3.0 and 1e2 give 3 and 100, while 2.5 and
// -1 give nothing.
std::optional<long long> WholeNumber(const Json& value) {
  if (value.kind != Json::Kind::Number) return std::nullopt;
  const double number = value.number;
  if (number < 0 || number > INT_MAX || std::floor(number) != number) return std::nullopt;
  return static_cast<long long>(number);
}

// Reads the rows of one map into frames, each cut from the image last named.
class MapRows {
 public:
  // Holds references to the caller's vector and string, which must outlive it.
  MapRows(std::vector<SheetMapFrame>& frames, std::string& error) : frames_(frames), error_(error) {}

  bool SetImage(const Json& name) {
    // Every row added after this call takes this image, until the next call sets another.
    if (!name.IsString() || name.text.empty()) return Fail("names no \"image\" for its frames");
    image_ = name.text;
    return true;
  }

  // A row of the noxa layout ("x", "y", "width", "height") or of the
  // packers' layouts ("frame": {"x", "y", "w", "h"}).
  bool Add(const Json& row, std::string name) {
    SheetMapFrame frame{image_, std::move(name)};
    // A row with a "frame" object reads w and h from that object; any other row reads width and
    // height from itself.
    const bool packer = row["frame"].IsObject();
    const Json& rect = packer ? row["frame"] : row;
    const auto x = WholeNumber(rect["x"]);
    const auto y = WholeNumber(rect["y"]);
    const auto width = WholeNumber(rect[packer ? "w" : "width"]);
    const auto height = WholeNumber(rect[packer ? "h" : "height"]);
    if (!x || !y || !width || !height) {
      return Fail("frame \"" + frame.name + "\" has no " +
                  (packer ? "\"frame\" x, y, w and h" : "x, y, width and height") + " of whole numbers from 0");
    }
    frame.x = *x, frame.y = *y, frame.width = *width, frame.height = *height;
    frames_.push_back(std::move(frame));
    return true;
  }

  bool AddList(const Json& rows) {
    for (const Json& row : rows.items) {
      // A row without "filename" or "name" is called by its place among all frames read so far,
      // counted across textures.
      const Json& name = row["filename"].IsString() ? row["filename"] : row["name"];
      const std::string place = "at place " + std::to_string(frames_.size());
      if (!Add(row, name.IsString() ? name.text : place)) return false;
    }
    return true;
  }

  // The sheet's order found again from the frames' places: sheet fills its
  // rows left to right.
  bool AddByPlace(const Json& rows) {
    // Only this map's rows are sorted, beginning at the first frame it adds.
    const std::size_t first = frames_.size();
    for (const auto& [key, row] : rows.members) {
      if (!Add(row, key)) return false;
    }
    // Members arrive in sorted key order and the sort is stable, so frames on the same place keep
    // that key order.
    std::stable_sort(frames_.begin() + std::ptrdiff_t(first), frames_.end(),
                     [](const SheetMapFrame& a, const SheetMapFrame& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return true;
  }

  bool Fail(std::string what) {
    error_ = std::move(what);
    return false;
  }

 private:
  std::string image_;
  std::vector<SheetMapFrame>& frames_;
  std::string& error_;
};

bool ReadLayout(const Json& root, MapRows& rows) {
  // "textures" wins over "frames"; each texture names its image before its frames are read.
  if (root["textures"].IsArray()) {
    for (const Json& sheet : root["textures"].items) {
      if (!rows.SetImage(sheet["image"]) || !rows.AddList(sheet["frames"])) return false;
    }
    return true;
  }
  const Json& frames = root["frames"];
  if (!frames.IsArray() && !frames.IsObject()) return rows.Fail("holds neither \"frames\" nor \"textures\"");
  // A top-level "image" is preferred over meta's.
  if (!rows.SetImage(root["image"].IsString() ? root["image"] : root["meta"]["image"])) return false;
  return frames.IsArray() ? rows.AddList(frames) : rows.AddByPlace(frames);
}

}  // namespace

std::optional<std::vector<SheetMapFrame>> ReadSheetMapJson(std::string_view json, std::string& error) {
  // Editors on Windows often begin a UTF-8 file with a byte-order mark.
  if (json.starts_with("\xEF\xBB\xBF")) json.remove_prefix(3);
  const std::optional<Json> document = JsonParser(json).Document(error);
  if (!document) return std::nullopt;
  if (!document->IsObject()) {
    error = "not a sheet's JSON: not an object";
    return std::nullopt;
  }
  std::vector<SheetMapFrame> frames;
  MapRows rows(frames, error);
  if (!ReadLayout(*document, rows)) return std::nullopt;
  // A map that parses but holds no frames is refused as well.
  if (frames.empty()) {
    error = "names no frames";
    return std::nullopt;
  }
  return frames;
}

std::optional<PictureIn> CutSheetRectangle(const PictureIn& sheet, const SheetMapFrame& frame, std::string& error) {
  const Picture& whole = sheet.picture;
  if (frame.width <= 0 || frame.height <= 0 || frame.x < 0 || frame.y < 0 || frame.x + frame.width > whole.width ||
      frame.y + frame.height > whole.height) {
    error = "frame " + frame.name + " (" + std::to_string(frame.width) + " x " + std::to_string(frame.height) + " at " +
            std::to_string(frame.x) + "," + std::to_string(frame.y) + ") leaves the sheet's picture of " +
            std::to_string(whole.width) + " x " + std::to_string(whole.height);
    return std::nullopt;
  }
  PictureIn cut;
  cut.palette = sheet.palette;
  // The palette and clear entries go along, so the cut reads the same as the sheet.
  cut.clearEntries = sheet.clearEntries;
  cut.picture = {whole.format, std::int32_t(frame.width), std::int32_t(frame.height), {}};
  const std::size_t pixel = std::size_t(BytesPerPixelOf(whole.format));
  cut.picture.bytes.reserve(cut.picture.RowBytes() * std::size_t(frame.height));
  for (std::int32_t y = 0; y < cut.picture.height; ++y) {
    // Each row starts x pixels into the sheet's row and takes one cut row's bytes.
    const auto row = whole.Row(std::int32_t(frame.y) + y).subspan(std::size_t(frame.x) * pixel, cut.picture.RowBytes());
    cut.picture.bytes.insert(cut.picture.bytes.end(), row.begin(), row.end());
  }
  return cut;
}

}  // namespace noxa
