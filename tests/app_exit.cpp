// The built program ends with exit code 0 when the user chooses File > Exit or closes the main
// window.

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
  for (const char* script : {"exit-menu", "close-window"}) {
    SCOPED_TRACE(script);
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUORVEX_TEST_SCRIPT"), QString::fromUtf8(script));
    run.setProcessEnvironment(environment);
    run.start(program, {});
    // The real probe may wait up to five seconds for its ping.
    ASSERT_TRUE(run.waitForFinished(60000)) << run.readAllStandardError().toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
  }
}

}  // namespace
