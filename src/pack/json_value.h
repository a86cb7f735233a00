#pragma once
// JSON read into values, for the sheets' maps pack reads (noxatool and the
// page alike, so both read a map the same way). An object's members are kept
// sorted by key, so that walking one gives the same order everywhere.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace noxa::pack {

struct JsonValue {
  enum class Kind { Missing, Null, Boolean, Number, String, Array, Object };
  Kind kind = Kind::Missing;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue, std::less<>> members;

  bool IsNumber() const { return kind == Kind::Number; }
  bool IsString() const { return kind == Kind::String; }
  bool IsArray() const { return kind == Kind::Array; }
  bool IsObject() const { return kind == Kind::Object; }

  // The member `key` of an object; a Missing value for anything else.
  const JsonValue& operator[](std::string_view key) const;
};

// The value of `text`; nothing, with `error` saying what is wrong and at
// which byte, for text that is not JSON (or nests deeper than 200 levels).
std::optional<JsonValue> ParseJson(std::string_view text, std::string& error);

}  // namespace noxa::pack
