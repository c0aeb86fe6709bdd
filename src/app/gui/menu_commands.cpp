/*
 * Both handlers do their work and return false; Help opens the help host's page at its help anchor
 * over http.
 */
#include "app/gui/menu_commands.h"

#include <string>

#include "app/gui/about_win.h"
#include "captions/hosts.h"
#include "toolkit/desktop_services.h"

bool ShowAboutWindow() {
  aboutWin().Show();
  return false;
}

bool OpenHelpPage() {
  ShowURL(std::string("http://") + hosts::kHelp + "/quorvex.html#help");
  return false;
}
