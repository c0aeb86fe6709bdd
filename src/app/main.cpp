// The program: start-up, then the event loop until File > Exit or the main window closes.

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/gui/startup.h"
#include "captions/gui/app.h"
#include "main_window/window1.h"
#include "toolkit/gui/application.h"
#include "toolkit/gui/qt_desktop_services.h"

namespace {

// Only the tests of the built program set QUORVEX_TEST_SCRIPT: once the main window is up, it
// chooses File > Exit ("exit-menu") or closes the main window ("close-window") as a user would.
// Messages then go to standard error, so no dialog waits for a click.
int RunTestScript(const std::string& script) {
  App().DoEvents(100);
  if (script == "exit-menu") Window1().DoMenuCommand("FileExit");
  if (script == "close-window") Window1().Close();
  std::cerr << "Unknown test script: " << script << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ToolkitRuntime runtime(argc, argv);
  const char* script = std::getenv("QUORVEX_TEST_SCRIPT");
  QtDesktopServices desktop;
  if (!script) SetDesktopServices(&desktop);
  _Startup();
  if (script) return RunTestScript(script);
  return App().Run();
}
