// The page's zoom keys and zoom choices are the window's: the factors of the
// command table's zoom rows, each on the key of its digit. The page keeps
// them in its own JavaScript and markup, so a factor added or dropped on one
// side fails here until the other follows.

#include <gtest/gtest.h>

#include <QString>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "app/window/command_table.h"
#include "app/window/window_commands.h"

namespace noxa::shell {
namespace {

std::string PageFile(const char* name) {
  std::ifstream in(std::string(NOXA_WEB_PAGE_DIR) + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Key -> factor, or -1 for automatic and -2 for fit.
using ZoomKeys = std::map<std::string, int>;

int ZoomValue(const CommandArgument& argument) {
  switch (argument.zoomMode) {
    case ZoomMode::Automatic: return -1;
    case ZoomMode::Fit: return -2;
    case ZoomMode::Factor: return argument.zoomFactor;
  }
  return 0;
}

int ZoomValue(const std::string& pageArgument) {
  if (pageArgument == "'automatic'" || pageArgument == "\"automatic\"" || pageArgument == "automatic") return -1;
  if (pageArgument == "'fit'" || pageArgument == "\"fit\"" || pageArgument == "fit") return -2;
  return std::stoi(pageArgument);
}

ZoomKeys WindowZoomKeys() {
  ZoomKeys keys;
  for (const CommandRow& row : CommandTable()) {
    if (row.argumentCommand != &ViewMenu::OnZoom || row.shortcut == nullptr) continue;
    keys[QString::fromLatin1(row.shortcut).toLower().toStdString()] = ZoomValue(row.argument);
  }
  return keys;
}

TEST(PageZoom, KeysAreTheWindowsZoomKeys) {
  const std::string table = PageFile("app/key_table.js");
  ASSERT_FALSE(table.empty()) << NOXA_WEB_PAGE_DIR;
  const std::regex row(R"(\{\s*key:\s*'([^']+)',\s*command:\s*'zoom',\s*argument:\s*([^\s}]+)\s*\})");
  ZoomKeys page;
  for (std::sregex_iterator it(table.begin(), table.end(), row), end; it != end; ++it) {
    page[(*it)[1].str()] = ZoomValue((*it)[2].str());
  }
  const ZoomKeys window = WindowZoomKeys();
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(page, window);
}

TEST(PageZoom, ChoicesAreTheWindowsZoomFactors) {
  const std::string html = PageFile("index.html");
  const std::size_t start = html.find("<select id=\"zoom-choice\"");
  ASSERT_NE(start, std::string::npos);
  const std::string select = html.substr(start, html.find("</select>", start) - start);
  const std::regex option(R"re(<option value="([^"]+)")re");
  std::map<int, int> page, window;
  for (std::sregex_iterator it(select.begin(), select.end(), option), end; it != end; ++it) {
    ++page[ZoomValue((*it)[1].str())];
  }
  for (const auto& [key, value] : WindowZoomKeys()) ++window[value];
  EXPECT_EQ(page, window);
}

}  // namespace
}  // namespace noxa::shell
