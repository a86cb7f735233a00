#pragma once
// A JSON text written as it goes, keys in the order they are given: frame
// maps list frames in frame order, which a loader that keeps insertion order
// (and a person reading the file) sees as the frames' own order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace noxa {

// How the text is laid out beyond what JSON itself fixes.
//   Plain     an empty object or array as "{}" or "[]"; texts byte for byte
//             apart from the escapes JSON needs
//   QtIndented  as Qt's QJsonDocument writes an indented document, which
//             noxatool info has always printed: an empty object or array
//             opened and closed on two lines, backspace and form feed as
//             "\b" and "\f", and every byte that is not part of UTF-8 as
//             U+FFFD (Qt reads texts as UTF-8 first)
enum class JsonLayout { Plain, QtIndented };

class JsonWriter {
 public:
  explicit JsonWriter(JsonLayout layout = JsonLayout::Plain) : layout_(layout) {}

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
  void Escaped(char c);

  JsonLayout layout_;
  std::string text_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

}  // namespace noxa
