// Runs the shell tests on Qt's offscreen platform, with the settings of the
// program redirected into a temporary folder. Each test that can meet a
// message box hands its user interface a recorder (shell_test_support.h).

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform warns about every top-level window it cannot size.
void QuietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("propagateSizeHints"))) return;
  previousHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  previousHandler = qInstallMessageHandler(QuietOffscreenWarnings);
  QStandardPaths::setTestModeEnabled(true);
  QTemporaryDir settingsFolder;
  for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    for (auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
      QSettings::setPath(format, scope, settingsFolder.path());
    }
  }
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
