// noxatool info prints its JSON through the format library's writer, laid
// out byte for byte as Qt's QJsonDocument laid it out before: held here
// against Qt's own writer on the texts file names can hold.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/words/json_writer.h"

namespace noxa {
namespace {

TEST(JsonLayout, QtIndentedWritesWhatQtWrites) {
  // clang-format off
  const std::vector<std::string> texts = {
      "plain.tgp", "", "quote\" back\\slash /", "\x01\x08\x0c\x1f\x7f\t\n\r", "caf\xc3\xa9 \xf0\x9f\x98\x80 \xef\xbf\xbe",
      "\xff", "a\xe2\x82z", "\xe2\x82", "\xc0\xaf", "\xed\xa0\x80x", "\xf4\x90\x80\x80", "\xc3", "\x80\x80",
      "\xf8\x88\x80\x80\x80",
  };
  // clang-format on
  QJsonArray qtArray;
  JsonWriter ours(JsonLayout::QtIndented);
  ours.BeginArray();
  for (const std::string& text : texts) {
    // Keys in Qt's (alphabetical) order; empty containers at two depths.
    qtArray.append(QJsonObject{{"empty", QJsonArray()},
                               {"nested", QJsonArray{QJsonObject(), QJsonArray{}}},
                               {"number", qint64(-9007199254740993LL)},
                               {"text", QString::fromStdString(text)},
                               {"yes", true}});
    ours.BeginObject();
    ours.Key("empty").BeginArray().End();
    ours.Key("nested").BeginArray().BeginObject().End().BeginArray().End().End();
    ours.Key("number").Number(-9007199254740993LL);
    ours.Key("text").String(text);
    ours.Key("yes").Bool(true);
    ours.End();
  }
  ours.End();
  EXPECT_EQ(ours.Text(), QJsonDocument(qtArray).toJson(QJsonDocument::Indented).toStdString());

  JsonWriter empty(JsonLayout::QtIndented);
  EXPECT_EQ(empty.BeginArray().End().Text(), QJsonDocument(QJsonArray()).toJson(QJsonDocument::Indented).toStdString())
      << "no input files";
}

}  // namespace
}  // namespace noxa
