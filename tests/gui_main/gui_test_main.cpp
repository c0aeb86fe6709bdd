// Entry point of the test programs that use real widgets: makes the toolkit runtime on the
// offscreen platform, so the windows are real but need no display.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "toolkit/gui/application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  ::testing::InitGoogleTest(&argc, argv);
  ToolkitRuntime runtime(argc, argv);
  return RUN_ALL_TESTS();
}
