/*
 * Behaves like App's handlers, but About and Help copy the bodies of ShowAboutWindow and
 * OpenHelpPage instead of calling them, so any change must be made in both places.
 */
#include "app/gui/quorvex_app.h"

#include <string>

#include "app/gui/about_win.h"
#include "captions/hosts.h"
#include "main_window/window1.h"
#include "toolkit/desktop_services.h"

void QuorvexApp::Event_Open() { Window1().Show(); }

bool QuorvexApp::_FileAboutQuorvex_Action() {
  aboutWin().Show();
  return false;
}

bool QuorvexApp::_FileHelp_Action() {
  ShowURL(std::string("http://") + hosts::kHelp + "/quorvex.html#help");
  return false;
}

bool QuorvexApp::_FileExit_Action() { Quit(0); }
