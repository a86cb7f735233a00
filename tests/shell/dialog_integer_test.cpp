// Reading a dialog field as a signed 32-bit integer.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialog_fields/dialog_integer.h"

namespace {

// Each case pairs a text with the value it reads as, where nullopt means the text is refused.
struct IntegerCase {
  std::string text;
  std::optional<int> value;
};

TEST(DialogInteger, ReadsOnlyBlanksAroundASignedNumber) {
  // Blanks and tabs may surround the number but a newline may not, a sign may not precede 0,
  // values past the 32-bit range saturate to its limits, and hexadecimal is refused.
  const IntegerCase cases[] = {
      {"0", 0},
      {"00", 0},
      {"42", 42},
      {" 3 ", 3},
      {"\t-7\t ", -7},
      {"+5", 5},
      {"-12", -12},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"99999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-99999999999", -2147483647 - 1},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"+0", std::nullopt},
      {"-0", std::nullopt},
      {"3a", std::nullopt},
      {"a3", std::nullopt},
      {"- 5", std::nullopt},
      {"1 2", std::nullopt},
      {"0x10", std::nullopt},
      {"\n5", std::nullopt},
      {"5\n", std::nullopt},
      // Only the first 31 characters count: what follows them is never seen.
      {"1" + std::string(30, ' ') + "x", 1},
      {"1" + std::string(29, ' ') + "x", std::nullopt},
  };
  for (const IntegerCase& c : cases) {
    // A failure prints the text in quotes, so surrounding blanks are visible.
    EXPECT_EQ(noxa::shell::ReadDialogInteger(c.text), c.value) << "\"" << c.text << "\"";
  }
}

// Negative numbers are written with a leading minus and no padding.
TEST(DialogInteger, WritesDecimal) {
  EXPECT_EQ(noxa::shell::WriteDialogInteger(-1), "-1");
  EXPECT_EQ(noxa::shell::WriteDialogInteger(2147483647), "2147483647");
}

}  // namespace
