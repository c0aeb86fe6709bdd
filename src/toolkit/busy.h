#pragma once
// Long work inside an event handler: a request, a word search, a file write. While it runs the
// windows keep drawing, the desktop sees the program alive and the pointer says it is busy; what
// the user clicks or types meanwhile is dropped, not acted on afterwards. The window layer
// installs the hooks that do this; without them (the logic's own tests and tools) nothing happens.

#include <functional>

class BusyScope {
 public:
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

  // Lets the windows catch up when some time has passed since they last did. Cheap enough to
  // call in any loop; does nothing outside a scope.
  static void KeepResponsive();

  // A modal dialog inside a busy stretch must take the user's input and show the usual pointer.
  class Pause {
   public:
    Pause();
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    int pausedDepth_ = 0;
  };
};

struct BusyHooks {
  std::function<void()> begin;           // the first scope opens
  std::function<void()> keepResponsive;  // run the windows' pending non-input events
  std::function<void()> end;             // the last scope closes: drop queued input, restore the pointer
};
void SetBusyHooks(BusyHooks hooks);
