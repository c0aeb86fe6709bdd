// The built program ends with exit code 0 when the user chooses File > Exit or closes the main
// window. A test driver that Qt loads into the program as a generic plugin does what the user would,
// once the main window is up (tests/driver).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

TEST(AppExit, ExitAndClosingTheMainWindowEndTheProgramWithCodeZero) {
  // The build puts the program beside the test programs.
  const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quorvex"));
  ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
  const QString plugins = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("test_plugins"));
  for (const char* action : {"exit-menu", "close-window"}) {
    SCOPED_TRACE(action);
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), plugins);
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("quorvexdriver:") + action);
    run.setProcessEnvironment(environment);
    run.start(program, {});
    // The real probe may wait up to five seconds for its ping.
    ASSERT_TRUE(run.waitForFinished(60000)) << run.readAllStandardError().toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
  }
}

}  // namespace
