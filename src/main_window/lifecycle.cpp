// Opening the main window probes the network connection; closing it ends the program.

#include "captions/gui/app.h"
#include "main_window/window1.h"
#include "toolkit/desktop_services.h"
#include "toolkit/gui/shell.h"

namespace {

// The numeric address of a public host; one echo request that waits at most five seconds.
#ifdef _WIN32
constexpr const char* kProbeCommand = "ping -w 5000 -n 1 8.8.8.8";
#else
constexpr const char* kProbeCommand = "ping -c 1 -W 5 8.8.8.8";
#endif

}  // namespace

void Window1::Event_Open() {
  Show();
  Shell probe;
  probe.Mode(2);
  probe.TimeOut = -1;
  probe.Execute(kProbeCommand);
  // The window answers the user while the ping runs.
  do {
    App().DoEvents(25);
  } while (probe.IsRunning());
  if (probe.ErrorCode() != 0) {
    MsgBox("Quorvex cannot work without an Internet connection. Please check your connection prior to continuing.");
  }
}

void Window1::Event_Close() { App().Quit(0); }
