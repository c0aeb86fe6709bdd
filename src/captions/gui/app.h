#pragma once
// The application object: lives for the whole run and carries what the windows share.

#include <string>

#include "toolkit/gui/application.h"

class App : public Application {
 public:
  App();

  // The identifier of the video whose address the last Search parsed, as cut from the address.
  std::string vidCode;
  // The hits so far in the caption track the word search is working on, as decimal text.
  std::string searchCount = "0";

  void Event_Open() override;
  bool _FileAboutQuorvex_Action();
  bool _FileHelp_Action();
  bool _FileExit_Action();
};

// The one application object that start-up made and registered.
class App& App();
