// The colours --transparent takes are read by one rule without Qt, which the
// page's module has too; they are the colours Qt reads from the same words,
// every name Qt knows among them, so noxatool takes what it always took.

#include <gtest/gtest.h>

#include <QColor>
#include <QRegularExpression>
#include <string>

#include "tool_options/colour_words.h"

namespace noxa::test {
namespace {

// What Qt makes of the words: a triple of numbers, six hex digits without
// their '#', or what QColor reads.
std::optional<tool::ColourWords> QtReads(const QString& text) {
  static const QRegularExpression triple("^\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*$");
  static const QRegularExpression hex("^[0-9a-fA-F]{6}$");
  if (const auto match = triple.match(text); match.hasMatch()) {
    const int red = match.captured(1).toInt(), green = match.captured(2).toInt(), blue = match.captured(3).toInt();
    if (red > 255 || green > 255 || blue > 255) return std::nullopt;
    return tool::ColourWords{std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)};
  }
  const QColor colour = QColor::fromString(hex.match(text).hasMatch() ? "#" + text : text);
  if (!colour.isValid()) return std::nullopt;
  return tool::ColourWords{std::uint8_t(colour.red()), std::uint8_t(colour.green()), std::uint8_t(colour.blue())};
}

TEST(ColourWords, EveryNameQtKnows) {
  const QStringList names = QColor::colorNames();
  ASSERT_GT(names.size(), 140);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(tool::ReadColourWords(name.toStdString()), QtReads(name));
    EXPECT_EQ(tool::ReadColourWords(name.toUpper().toStdString()), QtReads(name));
  }
}

TEST(ColourWords, AreQtsColoursOfTheSameWords) {
  const char* const words[] = {
      "#ff00ff",   "ff00ff",     "FF00FF",        "#F0f",       "255,0,255", " 255 , 0 ,255 ", "0,0,0",
      "#aabbccdd", "#fff000fff", "#ffff0000ffff", "Light Blue", " magenta ", "transparent",    "256,0,0",
      "1,2",       "1,2,3,4",    "1234,0,0",      "#ff00f",     "ff00f",     "#ggg",           "nocolour",
      "",          "#",          "-1,0,0",        "magenta2",
  };
  for (const char* text : words) {
    SCOPED_TRACE(text);
    EXPECT_EQ(tool::ReadColourWords(text), QtReads(QString::fromLatin1(text)));
  }
}

// The examples a refusal and the page's fields show are words the rule
// reads, each naming the same colour.
TEST(ColourWords, TheExamplesShownAreRead) {
  const QStringList examples = QString::fromLatin1(tool::kColourExamples).split(QRegularExpression(", | or "));
  ASSERT_EQ(examples.size(), 3);
  for (const QString& example : examples) {
    SCOPED_TRACE(example.toStdString());
    EXPECT_EQ(tool::ReadColourWords(example.toStdString()), (tool::ColourWords{255, 0, 255}));
  }
}

}  // namespace
}  // namespace noxa::test
