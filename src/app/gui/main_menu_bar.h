#pragma once
// The one menu bar: File (About, Help, Exit) and Edit. The application and the main window show
// the same object.

#include "toolkit/gui/menu.h"

class MainMenuBar : public MenuBar {
 public:
  // Builds the File menu, then the Edit menu.
  void Constructor();
  void Untitled0();
  void Untitled1();
};

// The menu bar, made and built on the first call; the same object on every later one.
class MainMenuBar& MainMenuBar();
