/*
 * App's Open event shows the main window, and its File handlers hand off to the shared menu
 * commands.
 */
#include "captions/gui/app.h"

#include <stdexcept>

#include "app/gui/menu_commands.h"
#include "main_window/window1.h"

App::App() = default;

void App::Event_Open() { Window1().Show(); }

bool App::_FileAboutQuorvex_Action() { return ShowAboutWindow(); }
bool App::_FileHelp_Action() { return OpenHelpPage(); }

bool App::_FileExit_Action() { Quit(0); }

class App& App() {
  // The cast gives null when no application object exists or when it is not an App.
  auto* app = dynamic_cast<class App*>(Application::Instance());
  if (!app) throw std::logic_error("The application object has not been made");
  return *app;
}
