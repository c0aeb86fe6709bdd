#pragma once
// The program's application object: the shared state, with the Open event and the File menu's
// three commands.

#include "captions/gui/app.h"

class QuorvexApp : public App {
 public:
  void Event_Open() override;
  // Each returns false, as every menu handler does.
  bool _FileAboutQuorvex_Action();
  bool _FileHelp_Action();
  bool _FileExit_Action();
};
