// The options several commands share, read once from their rows: each
// option with each wrong value, run as the tool is run, gives the row's one
// error line and exit code 2; the values at the ends of each range are taken.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>

#include "support/fixtures.h"
#include "tool/subcommand_table.h"
#include "tool/tool_run.h"
#include "tool_options/option_rows.h"

namespace noxa::test {
namespace {

using tool::kExitDone;
using tool::kExitUsage;

// Turns a filesystem path into the QString that RunTool's argument lists take.
QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Each case runs the tool as a process, and the whole of standard error is compared. A case fails
// on a wrong message and also on any extra line.
TEST(OptionRows, EachSharedOptionTakesItsValuesAndRefusesTheRest) {
  TempFolder folder;
  const QString file = QString::fromStdString(folder.Write("set.tgp", MakeTgp({RawFrame(3, 2), RawFrame(2, 2)})));
  const QString out = Q(folder.Path() / "out");
  const QString png = Q(folder.Path() / "out.png"), webp = Q(folder.Path() / "out.webp");
  const QString tgp = Q(folder.Path() / "again.tgp"), thumb = Q(folder.Path() / "thumb.png");
  const QStringList exportTo{"export", file, "-o", out, "--overwrite"};  // each case writes the same files anew
  const QStringList sheetTo{"sheet", file, "-o", png, "--overwrite"};    // each case writes the same files anew
  const QStringList animTo{"anim", file, "-o", webp, "--overwrite"};     // each case writes the same file anew
  // Reads the set.tgp folder that the export cases write under out/.
  const QStringList packTo{"pack", Q(folder.Path() / "out/set.tgp"), "-o", tgp};
  const QStringList thumbnail{"thumbnail", file, thumb};
  // %1 is the command name.
  const QString frames = "noxatool: %1: --frames takes a list such as 0-9,12\n";
  // %1 is the part of the selection the file lacks. With two frames, 0 and 1, "1-5" is reported as
  // "2-5".
  const QString missing = "noxatool: " + file + ": --frames names %1, which the file does not have (it has 2 frames)\n";
  // %1 is the command name, as in the --frames message.
  const QString colour = "noxatool: %1: --transparent takes a colour such as #ff00ff, 255,0,255 or magenta\n";
  struct Case {
    QStringList arguments;
    int exitCode;
    QString error;  // the whole of standard error; "" for none
  } cases[] = {
      // -o: each command's own words when it is missing.
      {{"export", file}, kExitUsage, "noxatool: export: -o OUTDIR is required\n"},
      {{"sheet", file}, kExitUsage, "noxatool: sheet: -o OUT.png is required\n"},
      {{"anim", file}, kExitUsage, "noxatool: anim: -o OUT.webp or -o OUT.gif is required\n"},
      {{"pack", file}, kExitUsage, "noxatool: pack: -o OUT is required\n"},
      {exportTo + QStringList{"--quiet"}, kExitDone, ""},
      // --frames: not a list, and frames the file does not have.
      {exportTo + QStringList{"--frames", "x"}, kExitUsage, frames.arg("export")},
      {exportTo + QStringList{"--frames", "3-1"}, kExitUsage, frames.arg("export")},
      {exportTo + QStringList{"--frames", "1,"}, kExitUsage, frames.arg("export")},
      {exportTo + QStringList{"--frames", "-1"}, kExitUsage, frames.arg("export")},
      {exportTo + QStringList{"--frames", " 1"}, kExitUsage, frames.arg("export")},
      {sheetTo + QStringList{"--frames", "1-2-3"}, kExitUsage, frames.arg("sheet")},
      {animTo + QStringList{"--frames", "two"}, kExitUsage, frames.arg("anim")},
      {exportTo + QStringList{"--frames", "1-5", "-q"}, kExitUsage, missing.arg("2-5")},
      {exportTo + QStringList{"--frames", "7", "-q"}, kExitUsage, missing.arg("7")},
      {sheetTo + QStringList{"--frames", "1-5"}, kExitUsage, missing.arg("2-5")},
      {sheetTo + QStringList{"--frames", "7"}, kExitUsage, missing.arg("7")},
      {animTo + QStringList{"--frames", "1-5"}, kExitUsage, missing.arg("2-5")},
      {animTo + QStringList{"--frames", "7"}, kExitUsage, missing.arg("7")},
      {exportTo + QStringList{"--frames", "0,1", "-q"}, kExitDone, ""},
      {sheetTo + QStringList{"--frames", "1"}, kExitDone, ""},
      {animTo + QStringList{"--frames", "0-1"}, kExitDone, ""},
      // --transparent: not a colour.
      {exportTo + QStringList{"--format", "png", "--transparent", "nocolour"}, kExitUsage, colour.arg("export")},
      {sheetTo + QStringList{"--transparent", "256,0,0"}, kExitUsage, colour.arg("sheet")},
      {animTo + QStringList{"--transparent", "#ff00f"}, kExitUsage, colour.arg("anim")},
      {packTo + QStringList{"--transparent", ""}, kExitUsage, colour.arg("pack")},
      {exportTo + QStringList{"--format", "png", "--transparent", "255,0,255", "-q"}, kExitDone, ""},
      {sheetTo + QStringList{"--transparent", "magenta"}, kExitDone, ""},
      {animTo + QStringList{"--transparent", "ff00ff"}, kExitDone, ""},
      // --name-width, 1 to 9.
      {exportTo + QStringList{"--name-width", "0"}, kExitUsage,
       "noxatool: export: --name-width takes a whole number from 1 to 9\n"},
      {exportTo + QStringList{"--name-width", "10"}, kExitUsage,
       "noxatool: export: --name-width takes a whole number from 1 to 9\n"},
      {exportTo + QStringList{"--name-width", "x"}, kExitUsage,
       "noxatool: export: --name-width takes a whole number from 1 to 9\n"},
      {exportTo + QStringList{"--name-width", "+3"}, kExitUsage,
       "noxatool: export: --name-width takes a whole number from 1 to 9\n"},
      {exportTo + QStringList{"--name-width", "1", "-q"}, kExitDone, ""},
      {exportTo + QStringList{"--name-width", "9", "-q"}, kExitDone, ""},
      // The other whole numbers, each with its range.
      {exportTo + QStringList{"-j", "0"}, kExitUsage, "noxatool: export: --jobs takes a whole number from 1 to 1024\n"},
      {exportTo + QStringList{"-j", "1025"}, kExitUsage,
       "noxatool: export: --jobs takes a whole number from 1 to 1024\n"},
      {exportTo + QStringList{"--jobs", "1024", "-q"}, kExitDone, ""},
      {animTo + QStringList{"--fps", "0"}, kExitUsage, "noxatool: anim: --fps takes a whole number from 1 to 60\n"},
      {animTo + QStringList{"--fps", "61"}, kExitUsage, "noxatool: anim: --fps takes a whole number from 1 to 60\n"},
      {animTo + QStringList{"--fps", "60"}, kExitDone, ""},
      {animTo + QStringList{"--scale", "17"}, kExitUsage,
       "noxatool: anim: --scale takes a whole number from 1 to 16\n"},
      {animTo + QStringList{"--scale", "16"}, kExitDone, ""},
      {animTo + QStringList{"--loop", "-1"}, kExitUsage,
       "noxatool: anim: --loop takes a whole number from 0 (for ever) to 65535\n"},
      {animTo + QStringList{"--loop", "65536"}, kExitUsage,
       "noxatool: anim: --loop takes a whole number from 0 (for ever) to 65535\n"},
      {animTo + QStringList{"--loop", "65535"}, kExitDone, ""},
      {sheetTo + QStringList{"--columns", "-1"}, kExitUsage,
       "noxatool: sheet: --columns takes a whole number of 0 or more\n"},
      {sheetTo + QStringList{"--columns", "2147483648"}, kExitUsage,
       "noxatool: sheet: --columns takes a whole number of 0 or more\n"},
      {sheetTo + QStringList{"--padding", "1.5"}, kExitUsage,
       "noxatool: sheet: --padding takes a whole number of 0 or more\n"},
      {sheetTo + QStringList{"--columns", "2147483647", "--padding", "0"}, kExitDone, ""},
      {thumbnail, kExitUsage, "noxatool: thumbnail: -s SIZE is required\n"},
      {thumbnail + QStringList{"-s", "0"}, kExitUsage,
       "noxatool: thumbnail: --size takes a whole number from 1 to 2048\n"},
      {thumbnail + QStringList{"-s", "2049"}, kExitUsage,
       "noxatool: thumbnail: --size takes a whole number from 1 to 2048\n"},
      {thumbnail + QStringList{"--size", "2048"}, kExitDone, ""},
      {thumbnail + QStringList{"-s", "1"}, kExitDone, ""},
  };
  // Cases run in order, so later export cases write again into the same out/ folder; this is why
  // --overwrite is needed.
  for (const Case& c : cases) {
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString() << "\n" << run.err.toStdString();
    EXPECT_EQ(run.err, c.error) << c.arguments.join(' ').toStdString();
  }
  // Frame 1 under --name-width 9 is padded to nine digits.
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "out/set.tgp/set/000000001.tga")) << "--name-width 9";

  // Every value a row offers as a choice (a dialog's list) is taken.
  const std::pair<QStringList, std::span<const tool::OptionRow>> commands[] = {
      {exportTo + QStringList{"-q"}, tool::kExportOptions},
      {sheetTo, tool::kSheetOptions},
      {animTo, tool::kAnimOptions}};
  for (const auto& [command, rows] : commands) {
    for (const tool::OptionRow& row : rows) {
      // Choices are separated by '|'. Empty parts are skipped, so a row with no choices adds no
      // runs.
      for (const QString& choice : QString::fromLatin1(row.choices).split('|', Qt::SkipEmptyParts)) {
        // Each choice is passed as the value of the row's long option.
        const QStringList arguments = command + QStringList{"--" + QString::fromLatin1(row.name), choice};
        EXPECT_EQ(RunTool(arguments).exitCode, kExitDone) << arguments.join(' ').toStdString();
      }
    }
  }
}

// Every row of every command reaches its help, and every range and default
// agrees with itself: a dialog built from the rows shows what --help says.
TEST(OptionRows, EveryRowIsInItsCommandsHelpAndItsDefaultIsTaken) {
  for (const tool::Subcommand& command : tool::Subcommands()) {
    SCOPED_TRACE(command.name);
    const ToolRun help = RunTool({command.name, "--help"});
    ASSERT_EQ(help.exitCode, kExitDone);
    // The help must open with the exact usage line built from the table's name and arguments.
    EXPECT_TRUE(help.out.startsWith("Usage: noxatool " + QString::fromLatin1(command.name) + " [options] " +
                                    QString::fromLatin1(command.arguments) + "\n"))
        << help.out.toStdString();
    for (const tool::OptionRow& row : command.options) {
      SCOPED_TRACE(row.name);
      const QString name = QString::fromLatin1(row.name), shortName = QString::fromLatin1(row.shortName);
      // Builds "-s, --size <SIZE>"-style text, or just "--name" when the row has no short name.
      QString names = (shortName.isEmpty() ? "" : "-" + shortName + ", ") + "--" + name;
      if (*row.valueName) names += " <" + QString::fromLatin1(row.valueName) + ">";
      EXPECT_TRUE(help.out.contains("  " + names + " ")) << help.out.toStdString();
      // The first three words of the row's help are enough to find it in the help text.
      const QString firstWords = QString::fromUtf8(row.help).section(' ', 0, 2);
      EXPECT_TRUE(help.out.contains(firstWords)) << firstWords.toStdString();
      // A row has no value name exactly when it is a flag.
      EXPECT_EQ(*row.valueName == '\0', row.kind == tool::OptionKind::Flag);
      if (*row.choices) {
        // When a row offers choices, its default must be one of them.
        EXPECT_TRUE(QString::fromLatin1(row.choices).split('|').contains(QString::fromLatin1(row.defaultValue)));
      }
      // What it needs is an option of its own command.
      for (const QString& needed : QString::fromLatin1(row.needs).split('|', Qt::SkipEmptyParts)) {
        EXPECT_TRUE(std::any_of(command.options.begin(), command.options.end(), [&](const tool::OptionRow& other) {
          return needed == QLatin1String(other.name);
        })) << needed.toStdString();
      }
      // For integer rows the range must not be empty, the default must parse within it, and the
      // wrong-value message must exist.
      if (row.kind == tool::OptionKind::Integer) {
        EXPECT_LE(row.lowest, row.highest);
        if (*row.defaultValue) {
          EXPECT_TRUE(tool::ParseWholeNumber(row.defaultValue, row.lowest, row.highest));
        }
        EXPECT_NE(tool::WrongValueText(row), "");
      }
    }
  }
}

TEST(OptionRows, OneReadingOfWholeNumbers) {
  // clang-format off
  struct Case {
    // The text given to the parser.
    const char* text;
    int lowest, highest;
    // The value wanted, or nullopt where the text must be refused.
    std::optional<int> want;
  } cases[] = {
      {"0", 0, 9, 0},          {"9", 0, 9, 9},           {"09", 0, 9, 9},       {"10", 0, 9, std::nullopt},
      {"-1", -5, 9, std::nullopt}, {"+1", 0, 9, std::nullopt}, {" 1", 0, 9, std::nullopt}, {"1 ", 0, 9, std::nullopt},
      {"", 0, 9, std::nullopt},  {"1x", 0, 9, std::nullopt}, {"2147483647", 0, INT_MAX, INT_MAX},
      {"2147483648", 0, INT_MAX, std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Leading zeros are taken ("09" gives 9). Signs, spaces, trailing letters and empty text are
    // refused; so is "-1" even within -5..9. INT_MAX + 1 is refused rather than wrapped.
    EXPECT_EQ(tool::ParseWholeNumber(c.text, c.lowest, c.highest), c.want) << "'" << c.text << "'";
  }
}

}  // namespace
}  // namespace noxa::test
