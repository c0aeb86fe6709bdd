#pragma once
// What the File menu's About and Help do, whether the application or the main window handles them.
// Both return false, as every menu handler does.

bool ShowAboutWindow();
bool OpenHelpPage();
