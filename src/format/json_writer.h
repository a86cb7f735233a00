#pragma once
// A JSON text written as it goes, keys in the order they are given: frame
// maps list frames in frame order, which a loader that keeps insertion order
// (and a person reading the file) sees as the frames' own order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace noxa {

class JsonWriter {
 public:
  JsonWriter& BeginObject() { return Open('{', '}'); }
  JsonWriter& BeginArray() { return Open('[', ']'); }
  JsonWriter& End();
  // The name of the next member of the object being written.
  JsonWriter& Key(std::string_view name);
  JsonWriter& String(std::string_view text);
  JsonWriter& Number(std::int64_t value);
  JsonWriter& Bool(bool value);

  // The text so far, ending in a newline once every object and array is closed.
  const std::string& Text() const { return text_; }

 private:
  struct Level {
    char close;
    bool empty = true;
  };
  JsonWriter& Open(char open, char close);
  void BeforeValue();
  void NewLine();
  void Quoted(std::string_view text);

  std::string text_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

}  // namespace noxa
