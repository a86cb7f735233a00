// The recent-file list: order, duplicates, the cap of four, the menu texts,
// and its round trip through the settings.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "app/settings/recent_file_list.h"
#include "app/settings/recent_file_store.h"

namespace {

using noxa::shell::RecentFileList;

// Builds a fresh list, adds the paths in the given order and returns what it holds, newest first.
// Each expectation then reads as a sequence of adds and the list that results.
QStringList AddAll(const QStringList& paths) {
  RecentFileList list;
  for (const QString& path : paths) list.Add(path);
  return list.Entries();
}

TEST(RecentFileList, KeepsMostRecentFirstWithoutDuplicatesAndAtMostFour) {
  EXPECT_EQ(AddAll({"/a", "/b"}), (QStringList{"/b", "/a"}));
  // Adding a path already in the list moves it to the front instead of adding it twice: a, b, c
  // and then a again gives a, c, b.
  EXPECT_EQ(AddAll({"/a", "/b", "/c", "/a"}), (QStringList{"/a", "/c", "/b"}));
  // A fifth distinct path pushes the oldest one, "/a", out of the full list.
  EXPECT_EQ(AddAll({"/a", "/b", "/c", "/d", "/e"}), (QStringList{"/e", "/d", "/c", "/b"}));
  // Re-adding "/b" to a full list takes out the old "/b" before the cap applies. So "/a" stays and
  // nothing is lost.
  EXPECT_EQ(AddAll({"/a", "/b", "/c", "/d", "/b"}), (QStringList{"/b", "/d", "/c", "/a"}));
  // An empty path is not added.
  EXPECT_EQ(AddAll({"/a", ""}), (QStringList{"/a"}));
  EXPECT_EQ(AddAll({"/A", "/a"}), (QStringList{"/a", "/A"}));  // paths differ by case here
}

// Starts from c, b, a. Index 1 is "/b", so removing it leaves c, a. After that, -1 and 2 are both
// outside the two remaining entries and change nothing.
TEST(RecentFileList, RemoveDropsOneEntryAndIgnoresBadIndexes) {
  RecentFileList list;
  for (const char* path : {"/a", "/b", "/c"}) list.Add(QString::fromLatin1(path));
  list.Remove(1);
  list.Remove(-1);
  list.Remove(2);
  EXPECT_EQ(list.Entries(), (QStringList{"/c", "/a"}));
}

struct DisplayCase {
  const char* path;
  const char* currentDir;
  const char* shown;
};

TEST(RecentFileList, DisplayNamesAreShortenedFromTheLeft) {
  // A file directly in the current folder is shown by its name alone. One folder deeper is shown
  // in full. Any other path longer than 30 characters is cut from the left to "/.../" plus as many
  // trailing parts as fit in 30. "/xx/yy/abcdefghijklmnopqrstu.tgp" gives a 30-character text.
  // With one more letter even "/.../name" would be 31, so only the name is shown.
  const DisplayCase cases[] = {
      {"/home/u/a.tgp", "/home/u", "a.tgp"},
      {"/home/u/a.tgp", "/home", "/home/u/a.tgp"},
      {"/a.tgp", "/", "a.tgp"},
      {"/games/data/tgp/hero_walk1.tgp", "/tmp", "/games/data/tgp/hero_walk1.tgp"},  // 30
      {"/games/data/tgp/x/hero_walk.tgp", "/tmp", "/.../data/tgp/x/hero_walk.tgp"},
      {"/home/user/games/data/hero_walk.tgp", "/tmp", "/.../games/data/hero_walk.tgp"},
      {"/xx/yy/abcdefghijklmnopqrstu.tgp", "/tmp", "/.../abcdefghijklmnopqrstu.tgp"},
      {"/xx/yy/abcdefghijklmnopqrstuv.tgp", "/tmp", "abcdefghijklmnopqrstuv.tgp"},
      {"/home/user/a_very_long_picture_file_name.tgp", "/tmp", "a_very_long_picture_file_name.tgp"},
  };
  for (const DisplayCase& c : cases) {
    EXPECT_EQ(noxa::shell::RecentFileDisplayName(c.path, c.currentDir), QString::fromLatin1(c.shown)) << c.path;
  }
}

// "&1 " puts the entry's number in front as its menu mnemonic. A literal "&" in the name is
// doubled so the menu shows it rather than taking it as a shortcut marker.
TEST(RecentFileList, MenuTextIsNumberedAndDoublesAmpersands) {
  EXPECT_EQ(noxa::shell::RecentFileMenuText(1, "/tmp/a&b.tgp", "/tmp"), QStringLiteral("&1 a&&b.tgp"));
  EXPECT_EQ(noxa::shell::RecentFileMenuText(4, "/x/y.tgp", "/tmp"), QStringLiteral("&4 /x/y.tgp"));
}

// File1 holds the newest entry and File4 the oldest. Loading reads the list back in the same
// order.
TEST(RecentFileStore, RoundTripsAndDropsStaleEntries) {
  QTemporaryDir folder;
  QSettings settings(folder.filePath("noxa.ini"), QSettings::IniFormat);
  RecentFileList four;
  for (const char* path : {"/a", "/b", "/c", "/d"}) four.Add(QString::fromLatin1(path));
  noxa::shell::SaveRecentFiles(settings, four);
  EXPECT_EQ(settings.value("Recent File List/File1").toString(), QStringLiteral("/d"));
  EXPECT_EQ(settings.value("Recent File List/File4").toString(), QStringLiteral("/a"));
  EXPECT_EQ(noxa::shell::LoadRecentFiles(settings).Entries(), four.Entries());

  RecentFileList one;
  one.Add(QStringLiteral("/z"));
  // Saving a shorter list removes the keys the longer one left behind. Without that, "/b" to "/a"
  // would come back as stale entries on load.
  noxa::shell::SaveRecentFiles(settings, one);
  EXPECT_FALSE(settings.contains("Recent File List/File2"));
  EXPECT_EQ(noxa::shell::LoadRecentFiles(settings).Entries(), (QStringList{"/z"}));
}

// Loading tolerates a missing File2 and drops the repeat of "/a" in File4. It reads no key past
// File4, in line with the cap of four.
TEST(RecentFileStore, LoadSkipsGapsAndRepeats) {
  QTemporaryDir folder;
  QSettings settings(folder.filePath("noxa.ini"), QSettings::IniFormat);
  settings.setValue("Recent File List/File1", "/a");
  settings.setValue("Recent File List/File3", "/b");
  settings.setValue("Recent File List/File4", "/a");
  settings.setValue("Recent File List/File5", "/ignored");
  EXPECT_EQ(noxa::shell::LoadRecentFiles(settings).Entries(), (QStringList{"/a", "/b"}));
}

}  // namespace
