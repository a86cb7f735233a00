/*
 * Turns the option rows of the export, sheet, anim and edit commands into one JSON object, keyed
 * first by command and then by option name. OptionRowsJson opens the outer object and calls
 * WriteRows once for each command's table. WriteRows writes each row's fields and closes every
 * object and array it opens, so the writer's nesting stays balanced.
 */
#include "tool_options/option_rows_json.h"

#include <string_view>

#include "format/words/json_writer.h"
#include "tool_options/colour_words.h"

namespace noxa::tool {
namespace {

// Gives each kind its JSON word. A value outside the listed cases falls back to "text".
const char* KindName(OptionKind kind) {
  switch (kind) {
    case OptionKind::Flag: return "flag";
    case OptionKind::Text: return "text";
    case OptionKind::Integer: return "integer";
    case OptionKind::FrameList: return "frames";
    case OptionKind::Colour: return "colour";
  }
  return "text";
}

void WriteRows(JsonWriter& json, const char* command, std::span<const OptionRow> rows) {
  json.Key(command).BeginObject();
  for (const OptionRow& row : rows) {
    json.Key(row.name).BeginObject();
    json.Key("kind").String(KindName(row.kind));
    json.Key("valueName").String(row.valueName);
    json.Key("help").String(row.help);
    json.Key("default").String(row.defaultValue);
    // The page's field is named and refused as the window's Export dialog's is.
    json.Key("label").String(FieldLabel(row));
    json.Key("wrong").String(WrongValueText(row, Naming::Field));
    json.Key("repeatable").Bool(row.repeatable);
    if (row.kind == OptionKind::Integer) {
      json.Key("lowest").Number(row.lowest).Key("highest").Number(row.highest);
      // lowestMeans is a C string. An empty one means the lowest value stands for nothing, so the
      // key is left out.
      if (*row.lowestMeans != '\0') json.Key("lowestMeans").String(row.lowestMeans);
    }
    // The colours a colour field suggests, as its refusal names them.
    if (row.kind == OptionKind::Colour) json.Key("examples").String(kColourExamples);
    // An empty choices string writes no "choices" key at all.
    if (*row.choices != '\0') {
      json.Key("choices").BeginArray();
      std::string_view rest = row.choices;
      // choices is one string split on '|'. For example, "png|bmp" gives the array ["png", "bmp"];
      // the text after the last bar is written after the loop ends.
      for (std::size_t bar; (bar = rest.find('|')) != std::string_view::npos; rest.remove_prefix(bar + 1)) {
        json.String(rest.substr(0, bar));
      }
      json.String(rest);
      json.End();
    }
    json.End();
  }
  json.End();
}

}  // namespace

std::string OptionRowsJson() {
  JsonWriter json;
  json.BeginObject();
  WriteRows(json, "export", kExportOptions);
  WriteRows(json, "sheet", kSheetOptions);
  WriteRows(json, "anim", kAnimOptions);
  WriteRows(json, "edit", kEditOptions);
  json.End();
  return json.Text();
}

}  // namespace noxa::tool
