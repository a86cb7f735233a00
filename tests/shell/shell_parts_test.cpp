// Small parts of the shell: the command line, the no-display check, the
// toolbar images and the lock-key reading off an X server.

#include <gtest/gtest.h>

#include "app/startup/command_line.h"
#include "app/startup/display_presence.h"
#include "app/window/lock_indicators.h"
#include "app/window/toolbar_images.h"

namespace {

using noxa::shell::CommandLineInfo;
using Shell = CommandLineInfo::ShellCommand;

TEST(CommandLine, FirstNonSwitchIsTheFileAndSwitchesAreSetAside) {
  struct Case {
    QStringList arguments;
    Shell command;
    QString fileName;
  };
  const Case cases[] = {
      {{}, Shell::FileNew, ""},
      {{"hero.tgp"}, Shell::FileOpen, "hero.tgp"},
      {{"/data/hero.tgp"}, Shell::FileOpen, "/data/hero.tgp"},
      {{"-p"}, Shell::FileNew, ""},
      {{"-dde", "a.tbf", "b.tbf"}, Shell::FileOpen, "a.tbf"},
      {{""}, Shell::FileNew, ""},
  };
  for (const Case& c : cases) {
    const CommandLineInfo info = noxa::shell::ParseCommandLine(c.arguments);
    EXPECT_EQ(info.shellCommand, c.command) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(info.fileName, c.fileName);
  }
}

bool Opens(const std::string&) { return true; }
bool NeverOpens(const std::string&) { return false; }

TEST(DisplayPresence, ExplainsAMissingDisplayAndHowToUseXvfb) {
  using noxa::shell::DisplayEnvironment;
  using noxa::shell::MissingDisplayMessage;
  const auto message = MissingDisplayMessage(DisplayEnvironment{}, "./noxa", Opens);
  ASSERT_TRUE(message.has_value());
  EXPECT_NE(message->find("DISPLAY is not set"), std::string::npos);
  EXPECT_NE(message->find("xvfb-run -s '-screen 0 1024x768x24' ./noxa"), std::string::npos);

  const auto unreachable = MissingDisplayMessage({"", "", ":7", ""}, "noxa", NeverOpens);
  ASSERT_TRUE(unreachable.has_value());
  EXPECT_NE(unreachable->find("\":7\" cannot be opened"), std::string::npos);

  EXPECT_FALSE(MissingDisplayMessage({"", "", ":0", ""}, "noxa", Opens));
  EXPECT_FALSE(MissingDisplayMessage({"", "offscreen", "", ""}, "noxa", Opens));
  EXPECT_FALSE(MissingDisplayMessage({"offscreen", "xcb", "", ""}, "noxa", Opens));
  EXPECT_FALSE(MissingDisplayMessage({"", "", "", "wayland-0"}, "noxa", Opens));
  EXPECT_TRUE(MissingDisplayMessage({"", "xcb", "", "wayland-0"}, "noxa", Opens));
}

TEST(ToolbarImages, TwelveImagesOfSixteenByFifteenWithTheLastTwoBlank) {
  for (int slot = 1; slot <= noxa::shell::kToolbarImageCount; ++slot) {
    const QImage image = noxa::shell::ToolbarImage(slot);
    EXPECT_EQ(image.size(), QSize(16, 15)) << slot;
    bool blank = true;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) blank = blank && qAlpha(image.pixel(x, y)) == 0;
    }
    EXPECT_EQ(blank, slot > 10) << slot;
  }
}

TEST(LockIndicators, UnknownWithoutAnXServer) {
  EXPECT_EQ(noxa::shell::ReadLockStates(), noxa::shell::LockStates{});
}

}  // namespace
