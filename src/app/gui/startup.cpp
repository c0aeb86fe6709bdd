/*
 * _Startup runs its steps in order: the file type, the application object with its menu bar, the
 * File handlers, and last the main window.
 */
#include "app/gui/startup.h"

#include <memory>

#include "app/file_types.h"
#include "app/gui/main_menu_bar.h"
#include "app/gui/quorvex_app.h"
#include "captions/gui/caption_window.h"
#include "main_window/window1.h"

void _InitFileTypes() {
  FileTypes1::_Initialize();
  // Read only after _Initialize, since that call is when Text stops returning null.
  CaptionWindow::textFileType = FileTypes1::Text();
}

void _NewAppInstance() {
  // Lives for the whole run; making it registers it as the application object.
  static std::unique_ptr<QuorvexApp> app;
  app = std::make_unique<QuorvexApp>();
  app->SetVersionData(2, 7, 0, 1, 3, "", "2.70", "0");
  app->MenuBar(&MainMenuBar());
}

void _ApplicationAddMenuHandlers() {
  // Needs _NewAppInstance to run first: App throws when no application object exists, and this
  // cast assumes the object is a QuorvexApp.
  auto& app = static_cast<QuorvexApp&>(App());
  app.AddMenuHandler("FileAboutQuorvex", [&app] { return app._FileAboutQuorvex_Action(); });
  app.AddMenuHandler("FileHelp", [&app] { return app._FileHelp_Action(); });
  app.AddMenuHandler("FileExit", [&app] { return app._FileExit_Action(); });
}

void _EarlyStartup() {
  // High-resolution displays need no declaration: the toolkit always scales.
  _InitFileTypes();
  _NewAppInstance();
  _ApplicationAddMenuHandlers();
}

// Calls Window1 only for its effect; the Open event is what shows the main window.
void _MakeDefaultView() { Window1(); }

void _LateStartup() { _MakeDefaultView(); }

void _Startup() {
  _EarlyStartup();
  _LateStartup();
}
