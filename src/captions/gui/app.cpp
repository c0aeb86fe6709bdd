/*
 * Gives the windows the registered application object as its App kind, and throws when it is not
 * one.
 */
#include "captions/gui/app.h"

#include <stdexcept>

class App& App() {
  auto* app = dynamic_cast<class App*>(Application::Instance());
  if (!app) throw std::logic_error("The application object has not been made");
  return *app;
}
