#pragma once
// The application object as the windows share it: lives for the whole run and carries the current
// video and the word search's hit count. Start-up makes the program's own kind of it (QuorvexApp),
// which adds the application's handlers.

#include <string>

#include "toolkit/gui/application.h"

class App : public Application {
 public:
  // The identifier of the video whose address the last Search parsed, as cut from the address.
  std::string vidCode;
  // The hits so far in the caption track the word search is working on, as decimal text.
  std::string searchCount = "0";
};

// The one application object that start-up made and registered.
class App& App();
