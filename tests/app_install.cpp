// The installed program: `cmake --install` into a fresh prefix puts the program, its pictures,
// its desktop entry and its icon in place, and the installed program shows its logo and icon from
// its own data folder. A test driver that Qt loads into the program saves what the user sees
// (tests/driver).

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <cstdlib>
#include <string>

#include "support/temp_folder.h"

namespace {

// How a command ended (-1: it did not start, crashed or hung) and what it printed.
struct Finished {
  int exitCode = -1;
  std::string output;
};

Finished RunCommand(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  // The program's probe may wait up to five seconds for its ping.
  if (!process.waitForFinished(60000))
    return {-1, program.toStdString() + " did not start or end: " + process.errorString().toStdString()};
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll().toStdString()};
}

// The logo canvas of the main window in a picture of the whole window (menu bar on top).
QRect LogoArea(const QImage& window) { return {356, window.height() - 479 + 284, 100, 100}; }

bool SameColour(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 && std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// The share of the picture's opaque pixels that the window shows at the logo's place.
double LogoShown(const QImage& window, const QImage& logo) {
  const QRect area = LogoArea(window);
  int opaque = 0, shown = 0;
  for (int y = 0; y < logo.height(); ++y) {
    for (int x = 0; x < logo.width(); ++x) {
      const QRgb pixel = logo.pixel(x, y);
      if (qAlpha(pixel) < 255) continue;
      ++opaque;
      shown += SameColour(window.pixel(area.left() + x, area.top() + y), pixel);
    }
  }
  return opaque ? static_cast<double>(shown) / opaque : 0;
}

bool LogoAreaBlank(const QImage& window) {
  const QRect area = LogoArea(window);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (window.pixel(x, y) != window.pixel(area.topLeft())) return false;
    }
  }
  return true;
}

class InstalledProgram : public ::testing::Test {
 protected:
  // Starts the installed program, lets the driver save what it shows, and ends it with File > Exit.
  void Snapshot() {
    QDir(snapshots).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(snapshots));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), build.filePath(QStringLiteral("test_plugins")));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("quorvexdriver:snapshot:") + snapshots);
    const Finished run = RunCommand(prefix.filePath(QStringLiteral("bin/quorvex")), {}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    window = QImage(QDir(snapshots).filePath(QStringLiteral("window.png")));
    ASSERT_FALSE(window.isNull()) << run.output;
  }

  // The build folder: the test programs sit beside the program.
  const QDir build{QCoreApplication::applicationDirPath()};
  test_support::TempFolder temp;
  const QDir prefix{QString::fromStdString(temp.File("prefix"))};
  const QString snapshots = QString::fromStdString(temp.File("snapshots"));
  QImage window;
};

TEST_F(InstalledProgram, InstallsItsFilesAndShowsItsLogoAndIconFromItsDataFolder) {
  const Finished install = RunCommand(QStringLiteral("cmake"), {QStringLiteral("--install"), build.absolutePath(),
                                                                QStringLiteral("--prefix"), prefix.absolutePath()});
  ASSERT_EQ(install.exitCode, 0) << install.output;
  for (const char* file : {"bin/quorvex", "share/quorvex/Quorvex1001.png", "share/quorvex/Quorvex250.png",
                           "share/quorvex/quorvex.png", "share/applications/quorvex.desktop"}) {
    EXPECT_TRUE(QFileInfo::exists(prefix.filePath(QString::fromLatin1(file)))) << file;
  }
  EXPECT_TRUE(QFileInfo(prefix.filePath(QStringLiteral("bin/quorvex"))).isExecutable());
  EXPECT_EQ(QImage(prefix.filePath(QStringLiteral("share/icons/hicolor/256x256/apps/quorvex.png"))).size(),
            QSize(256, 256));

  const Finished validate = RunCommand(QStringLiteral("desktop-file-validate"),
                                       {prefix.filePath(QStringLiteral("share/applications/quorvex.desktop"))});
  EXPECT_EQ(validate.exitCode, 0) << "desktop-file-validate (desktop-file-utils): " << validate.output;

  const QImage logo(prefix.filePath(QStringLiteral("share/quorvex/Quorvex1001.png")));
  ASSERT_EQ(logo.size(), QSize(100, 100));
  Snapshot();
  EXPECT_GT(LogoShown(window, logo), 0.95);
  EXPECT_EQ(QImage(QDir(snapshots).filePath(QStringLiteral("icon.png"))).size(), QSize(256, 256));

  // Without its data folder the same program shows a blank logo and no icon: they came from there.
  ASSERT_TRUE(QDir(prefix.filePath(QStringLiteral("share/quorvex"))).removeRecursively());
  Snapshot();
  EXPECT_TRUE(LogoAreaBlank(window));
  EXPECT_FALSE(QFileInfo::exists(QDir(snapshots).filePath(QStringLiteral("icon.png"))));
}

}  // namespace
