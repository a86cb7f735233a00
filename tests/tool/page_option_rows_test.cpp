// The option rows the page's module hands the page (OptionRowsJson) are the
// rows noxatool parses its commands with: the same names, kinds, ranges,
// first values and choices. The page builds and checks its export fields from
// them, so a row changed for noxatool changes the page too, and a command's
// rows that stopped being the ones the JSON is made from fail here.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <string>

#include "tool/subcommand_table.h"
#include "tool_options/colour_words.h"
#include "tool_options/option_rows_json.h"

namespace noxa::test {
namespace {

const tool::Subcommand* CommandNamed(const std::string& name) {
  for (const tool::Subcommand& command : tool::Subcommands()) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

TEST(PageOptionRows, AreTheRowsNoxatoolParsesWith) {
  const std::string text = tool::OptionRowsJson();
  QJsonParseError error;
  const QJsonObject commands = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << text;
  ASSERT_EQ(commands.keys(), (QStringList{"anim", "edit", "export", "sheet"}));
  for (const QString& name : commands.keys()) {
    SCOPED_TRACE(name.toStdString());
    const tool::Subcommand* command = CommandNamed(name.toStdString());
    ASSERT_NE(command, nullptr);
    const QJsonObject rows = commands[name].toObject();
    EXPECT_EQ(rows.size(), qsizetype(command->options.size()));
    for (const tool::OptionRow& row : command->options) {
      SCOPED_TRACE(row.name);
      ASSERT_TRUE(rows.contains(row.name));
      const QJsonObject page = rows[row.name].toObject();
      EXPECT_EQ(page["default"].toString().toStdString(), row.defaultValue);
      EXPECT_EQ(page["help"].toString().toStdString(), row.help);
      EXPECT_EQ(page["kind"].toString() == "integer", row.kind == tool::OptionKind::Integer);
      EXPECT_EQ(page["label"].toString().toStdString(), tool::FieldLabel(row));
      EXPECT_EQ(page["wrong"].toString().toStdString(), tool::WrongValueText(row, tool::Naming::Field));
      EXPECT_EQ(page["repeatable"].toBool(), row.repeatable);
      if (row.kind == tool::OptionKind::Integer) {
        EXPECT_EQ(page["lowest"].toInteger(), row.lowest);
        EXPECT_EQ(page["highest"].toInteger(), row.highest);
        EXPECT_EQ(page["lowestMeans"].toString().toStdString(), row.lowestMeans);
      }
      EXPECT_EQ(page["examples"].toString().toStdString(),
                row.kind == tool::OptionKind::Colour ? tool::kColourExamples : "");
      QStringList choices;
      for (const QJsonValue& choice : page["choices"].toArray()) choices.push_back(choice.toString());
      EXPECT_EQ(choices.join('|').toStdString(), row.choices);
    }
  }
}

}  // namespace
}  // namespace noxa::test
