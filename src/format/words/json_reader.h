#pragma once
// JSON read back: the maps of sheets and the records exports leave beside
// their lists. Standard library only, so that noxatool, the window and the
// page read them alike.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace noxa {

// A JSON value, as much of one as our maps and records need. An object's keys are
// kept sorted, the last of a repeated key winning, as JSON readers keep them.
struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  bool IsObject() const { return kind == Kind::Object; }
  bool IsArray() const { return kind == Kind::Array; }
  bool IsString() const { return kind == Kind::String; }
  // The member `key`, or null for a missing one or for a value that is no object.
  const JsonValue& operator[](const std::string& key) const {
    static const JsonValue none;
    const auto found = members.find(key);
    return found == members.end() ? none : found->second;
  }
};

// The document in `text`; nothing, with `error` one line ("not JSON (...
// at byte N)"), for a text that is not JSON.
std::optional<JsonValue> ReadJson(std::string_view text, std::string& error);

}  // namespace noxa
