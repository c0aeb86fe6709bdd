// The program: start-up, then the event loop until File > Exit or the main window closes.

#include "app/gui/startup.h"
#include "captions/gui/app.h"
#include "toolkit/gui/application.h"
#include "toolkit/gui/qt_desktop_services.h"

int main(int argc, char** argv) {
  ToolkitRuntime runtime(argc, argv);
  QtDesktopServices desktop;
  SetDesktopServices(&desktop);
  _Startup();
  return App().Run();
}
