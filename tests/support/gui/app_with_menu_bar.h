#pragma once
// The application object as start-up leaves it for the main window: the shared state and the one
// menu bar, which the main window shows. The File menu's commands need the real start-up.

#include "app/gui/main_menu_bar.h"
#include "captions/gui/app.h"

namespace test_support {

class AppWithMenuBar : public App {
 public:
  AppWithMenuBar() { MenuBar(&MainMenuBar()); }
};

}  // namespace test_support
