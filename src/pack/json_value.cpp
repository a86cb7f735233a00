/*
 * Parses JSON text into JsonValue trees by recursive descent over a string_view, with one read
 * position, at_, shared by every step. Document parses a single value and then allows only
 * whitespace to follow it. Value looks at the first character and passes control to Object, Array,
 * String, Word or Number. The nesting depth is passed down and checked against kDeepest. Only the
 * first failure's message is kept, and Document joins it with the byte position where parsing
 * stopped. JsonValue::operator[] answers a lookup that fails with one shared Missing value.
 */
#include "pack/json_value.h"

#include <cstdlib>

namespace noxa::pack {
namespace {

// Depth counts from 0 for the document's own value, so 201 nested brackets parse and the 202nd
// fails with "nested too deep".
constexpr int kDeepest = 200;

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::optional<JsonValue> Document(std::string& error) {
    JsonValue value;
    if (Value(value, 0)) {
      SkipSpace();
      if (at_ == text_.size()) return value;
      Fail("text after the end of the document");
    }
    // Every false result has gone through Fail, so what_ is set here, and at_ is the byte where
    // parsing stopped.
    error = what_ + " at byte " + std::to_string(at_);
    return std::nullopt;
  }

 private:
  // Failures return straight up the call chain, so the first message is the innermost, most
  // specific one, and later calls cannot overwrite it.
  bool Fail(const char* what) {
    if (what_.empty()) what_ = what;
    return false;
  }

  // Only JSON's four whitespace characters are skipped.
  void SkipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  bool Word(std::string_view word) {
    // substr stops at the end of the text, so text cut short, such as "tru", fails to match
    // instead of reading past the end.
    if (text_.substr(at_, word.size()) != word) return Fail("an unknown word");
    at_ += word.size();
    return true;
  }

  bool Value(JsonValue& value, int depth) {
    if (depth > kDeepest) return Fail("nested too deep");
    SkipSpace();
    if (at_ >= text_.size()) return Fail("the text ends where a value should be");
    const char c = text_[at_];
    if (c == '{') return Object(value, depth);
    if (c == '[') return Array(value, depth);
    // The comma operator sets the kind and then returns the parse result; for "false" the boolean
    // keeps its default of false.
    if (c == '"') return value.kind = JsonValue::Kind::String, String(value.text);
    if (c == 't') return value.kind = JsonValue::Kind::Boolean, value.boolean = true, Word("true");
    if (c == 'f') return value.kind = JsonValue::Kind::Boolean, Word("false");
    if (c == 'n') return value.kind = JsonValue::Kind::Null, Word("null");
    return Number(value);
  }

  bool Number(JsonValue& value) {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    const auto digits = [&] {
      const std::size_t first = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ > first;
    };
    if (!digits()) return Fail("not a value");
    // The ++at_ inside the condition consumes the dot before its digits are required, so "1."
    // fails here.
    if (at_ < text_.size() && text_[at_] == '.' && (++at_, !digits())) return Fail("a number without its decimals");
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return Fail("a number without its exponent");
    }
    value.kind = JsonValue::Kind::Number;
    // The span is copied to a std::string because a string_view need not end in a null; the
    // grammar has already been checked, so strtod reads the whole copy.
    value.number = std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr);
    return true;
  }

  // UTF-8 takes one to four bytes by range; for example, U+00E9 becomes 0xC3 0xA9.
  static void AppendUtf8(std::string& out, unsigned point) {
    if (point < 0x80) {
      out += char(point);
    } else if (point < 0x800) {
      out += char(0xC0 | point >> 6), out += char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
      out += char(0xE0 | point >> 12), out += char(0x80 | (point >> 6 & 0x3F)), out += char(0x80 | (point & 0x3F));
    } else {
      out += char(0xF0 | point >> 18), out += char(0x80 | (point >> 12 & 0x3F));
      out += char(0x80 | (point >> 6 & 0x3F)), out += char(0x80 | (point & 0x3F));
    }
  }

  // Reads exactly four hex digits in either case and moves past them.
  bool Hex4(unsigned& point) {
    if (at_ + 4 > text_.size()) return Fail("a \\u escape cut short");
    point = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return Fail("a \\u escape that is not hexadecimal");
      point = point << 4 | unsigned(digit);
    }
    return true;
  }

  bool String(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // Raw control characters below 0x20 are refused, while bytes of 0x80 and above are copied
      // unchanged.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last byte leaves the loop and ends in "a string that does not end".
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
          unsigned point = 0;
          if (!Hex4(point)) return false;
          if (point >= 0xD800 && point < 0xDC00 && text_.substr(at_, 2) == "\\u") {
            at_ += 2;
            unsigned low = 0;
            if (!Hex4(low)) return false;
            if (low >= 0xDC00 && low < 0xE000) point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, point);
          break;
        }
        default: return Fail("an unknown escape in a string");
      }
    }
    return Fail("a string that does not end");
  }

  bool Array(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Array;
    ++at_;
    SkipSpace();
    // Handles the empty array, so "[]" gets no items.
    if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
    for (;;) {
      // The item is added first and then parsed in place; "[1,]" fails at its second item with
      // "not a value".
      value.items.emplace_back();
      if (!Value(value.items.back(), depth + 1)) return false;
      SkipSpace();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
      return Fail("a missing comma or ] in an array");
    }
  }

  bool Object(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Object;
    ++at_;
    SkipSpace();
    // Handles the empty object, so "{}" gets no members.
    if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
    for (;;) {
      SkipSpace();
      std::string key;
      if (at_ >= text_.size() || text_[at_] != '"') return Fail("a missing name of an object's member");
      if (!String(key)) return false;
      SkipSpace();
      if (at_ >= text_.size() || text_[at_] != ':') return Fail("a missing : after a member's name");
      ++at_;
      JsonValue member;
      if (!Value(member, depth + 1)) return false;
      // With a repeated key, the later member replaces the earlier one.
      value.members.insert_or_assign(std::move(key), std::move(member));
      SkipSpace();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
      return Fail("a missing comma or } in an object");
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string what_;
};

}  // namespace

// The static Missing value lives for the whole program, and its own lookups also give Missing, so
// chained lookups such as value["a"]["b"] need no checks between them.
const JsonValue& JsonValue::operator[](std::string_view key) const {
  static const JsonValue missing;
  if (kind != Kind::Object) return missing;
  const auto found = members.find(key);
  return found == members.end() ? missing : found->second;
}

// Each call uses a fresh Parser, so no position or message carries over from an earlier parse.
std::optional<JsonValue> ParseJson(std::string_view text, std::string& error) { return Parser(text).Document(error); }

}  // namespace noxa::pack
