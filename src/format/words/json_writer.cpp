#include "format/words/json_writer.h"

#include <cstdio>

namespace noxa {
namespace {

// The length of the UTF-8 sequence at the start of `text`, or 0 when it is
// not one: a lead byte without its continuation bytes, an overlong form, a
// surrogate or a code point past U+10FFFF.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t point = 0, least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, point = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, point = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, point = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    point = point << 6 | (byte(i) & 0x3F);
  }
  if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

}  // namespace

JsonWriter& JsonWriter::Open(char open, char close) {
  BeforeValue();
  text_ += open;
  levels_.push_back({close});
  return *this;
}

JsonWriter& JsonWriter::End() {
  if (levels_.empty()) return *this;
  const Level level = levels_.back();
  levels_.pop_back();
  if (!level.empty || layout_ == JsonLayout::QtIndented) NewLine();
  text_ += level.close;
  if (levels_.empty()) text_ += '\n';
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  BeforeValue();
  Quoted(name);
  text_ += ": ";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  BeforeValue();
  Quoted(text);
  return *this;
}

JsonWriter& JsonWriter::Number(std::int64_t value) {
  BeforeValue();
  text_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  text_ += value ? "true" : "false";
  return *this;
}

// A value after its key stays on the key's line; any other value starts a
// line of its own, after a comma when its container already holds one.
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  if (!levels_.back().empty) text_ += ',';
  levels_.back().empty = false;
  NewLine();
}

void JsonWriter::NewLine() {
  text_ += '\n';
  text_.append(levels_.size() * 4, ' ');
}

// Names and texts come from file names, which may hold any byte: quotes,
// backslashes and control characters are escaped; other bytes pass as they
// are, or, laid out as Qt does, only where they are UTF-8.
void JsonWriter::Quoted(std::string_view text) {
  text_ += '"';
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = layout_ == JsonLayout::Plain ? 1 : Utf8Length(text.substr(at));
    if (length == 0) {
      text_ += kReplacementCharacter;
      ++at;
    } else if (length == 1) {
      Escaped(text[at++]);
    } else {
      text_.append(text.substr(at, length));
      at += length;
    }
  }
  text_ += '"';
}

void JsonWriter::Escaped(char c) {
  const bool qt = layout_ == JsonLayout::QtIndented;
  switch (c) {
    case '"': text_ += "\\\""; return;
    case '\\': text_ += "\\\\"; return;
    case '\n': text_ += "\\n"; return;
    case '\r': text_ += "\\r"; return;
    case '\t': text_ += "\\t"; return;
    case '\b':
      if (qt) return void(text_ += "\\b");
      break;
    case '\f':
      if (qt) return void(text_ += "\\f");
      break;
    default: break;
  }
  if (static_cast<unsigned char>(c) < 0x20) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
    text_ += escaped;
  } else {
    text_ += c;
  }
}

}  // namespace noxa
