#pragma once
// Start-up in its fixed order: file types (the text type handed to the plain-text writer), the
// application object with its version data and menu bar, the application's menu handlers, then the
// main window (built hidden, shown as it opens).

void _InitFileTypes();
void _NewAppInstance();
void _ApplicationAddMenuHandlers();
void _EarlyStartup();
void _MakeDefaultView();
void _LateStartup();

// Runs start-up; the event loop is then App().Run().
void _Startup();
