/*
 * Parses JSON text into a JsonValue tree by recursive descent. JsonParser moves one cursor, at_,
 * through text_. Value dispatches on the first byte to Object, Array, String, Word or Number, and
 * each of these moves at_ past what it took. The first failure's reason is kept in reason_ and
 * false is passed up through every caller. Document then reports that reason with the byte where
 * the parse stopped.
 */
#include "format/words/json_reader.h"

#include <cstdlib>

namespace noxa {
namespace {

// A reader that refuses what is not JSON with a reason and the byte where
// it found it, and refuses nesting past a depth none of ours has.
class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  std::optional<JsonValue> Document(std::string& error) {
    JsonValue value;
    if (Value(value, 0)) {
      Space();
      if (at_ == text_.size()) return value;
      // Anything but whitespace after the single value is refused.
      Fail("garbage at the end");
    }
    error = "not JSON (" + reason_ + " at byte " + std::to_string(at_) + ")";
    return std::nullopt;
  }

 private:
  static constexpr int kDeepest = 64;

  bool Fail(const char* reason) {
    // Only the first reason is kept, so a caller failing as the parse unwinds does not overwrite
    // the cause. For example, "missing name" does not replace a failed key string's own reason.
    if (reason_.empty()) reason_ = reason;
    return false;
  }

  void Space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  bool Take(char c) {
    Space();
    // Whitespace is skipped even when the character is then not found, so at_ may move forward on
    // a false result.
    if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
    return false;
  }

  bool Word(std::string_view word) {
    // substr stops at the end of the text, so a cut "tru" compares unequal instead of reading past
    // it.
    if (text_.substr(at_, word.size()) != word) return Fail("illegal value");
    at_ += word.size();
    return true;
  }

  bool Value(JsonValue& value, int depth) {
    // The top value has depth 0 and each enclosing object or array adds one, so a value at depth
    // 65 is refused.
    if (depth > kDeepest) return Fail("too deeply nested");
    Space();
    if (at_ >= text_.size()) return Fail("unterminated value");
    switch (text_[at_]) {
      case '{': return Object(value, depth);
      case '[': return Array(value, depth);
      case '"': value.kind = JsonValue::Kind::String; return String(value.text);
      case 't': value.kind = JsonValue::Kind::Bool; return Word("true");
      case 'f': value.kind = JsonValue::Kind::Bool; return Word("false");
      // null leaves kind at its default, Null.
      case 'n': return Word("null");
      default: return Number(value);
    }
  }

  bool Object(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Object;
    // Steps over the '{' that Value looked at.
    ++at_;
    if (Take('}')) return true;
    do {
      Space();
      std::string key;
      if (at_ >= text_.size() || text_[at_] != '"' || !String(key)) return Fail("missing name");
      if (!Take(':')) return Fail("missing name separator");
      JsonValue member;
      if (!Value(member, depth + 1)) return false;
      // A repeated key replaces the earlier value, so the last one wins.
      value.members.insert_or_assign(std::move(key), std::move(member));
    } while (Take(','));
    return Take('}') || Fail("unterminated object");
  }

  bool Array(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Array;
    ++at_;
    if (Take(']')) return true;
    do {
      value.items.emplace_back();
      if (!Value(value.items.back(), depth + 1)) return false;
    } while (Take(','));
    return Take(']') || Fail("unterminated array");
  }

  static void Utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      // U+00E9 becomes the two bytes 0xC3 0xA9.
      out += char(0xC0 | (code >> 6)), out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += char(0xE0 | (code >> 12)), out += char(0x80 | ((code >> 6) & 0x3F)), out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xF0 | (code >> 18)), out += char(0x80 | ((code >> 12) & 0x3F));
      out += char(0x80 | ((code >> 6) & 0x3F)), out += char(0x80 | (code & 0x3F));
    }
  }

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
      // Digits accumulate high first: "00e9" gives 0xE9.
      code = code * 16 + unsigned(digit);
    }
    return true;
  }

  bool String(std::string& out) {
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // Control bytes must appear escaped inside JSON strings, never raw.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("illegal character in string");
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last byte falls through to "unterminated string".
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

  bool Number(JsonValue& value) {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    while (at_ < text_.size() && std::string_view("0123456789.eE+-").find(text_[at_]) != std::string_view::npos) ++at_;
    const std::string digits(text_.substr(start, at_ - start));
    char* end = nullptr;
    value.number = digits.empty() ? 0 : std::strtod(digits.c_str(), &end);
    // On failure at_ returns to where the number began, so the error points there. A byte that
    // starts no value, such as 'x', gives empty digits and "illegal value".
    if (digits.empty() || end != digits.c_str() + digits.size()) return at_ = start, Fail("illegal value");
    value.kind = JsonValue::Kind::Number;
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string reason_;
};

}  // namespace

std::optional<JsonValue> ReadJson(std::string_view text, std::string& error) {
  // A fresh parser for each call, so no cursor or reason is carried between documents.
  return JsonParser(text).Document(error);
}

}  // namespace noxa
