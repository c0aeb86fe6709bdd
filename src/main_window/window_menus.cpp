// The main window's menu items and its About and Help commands.

#include "captions/gui/app.h"
#include "main_window/window1.h"

namespace {

// Returns null when the window has no menu bar, otherwise whatever _Lookup returns for the name,
// so every accessor below can yield null and callers must check before use.
MenuItem* FindItem(const class Window1& window, const char* name) {
  return window.MenuBar() ? window.MenuBar()->_Lookup(name) : nullptr;
}

}  // namespace

// Each accessor looks its item up again on every call, by its own name string.
MenuItem* Window1::EditMenu() const { return FindItem(*this, "EditMenu"); }
MenuItem* Window1::EditSelectAll() const { return FindItem(*this, "EditSelectAll"); }
MenuItem* Window1::EditSeparator2() const { return FindItem(*this, "EditSeparator2"); }
MenuItem* Window1::EditClear() const { return FindItem(*this, "EditClear"); }
MenuItem* Window1::EditPaste() const { return FindItem(*this, "EditPaste"); }
MenuItem* Window1::EditCopy() const { return FindItem(*this, "EditCopy"); }
MenuItem* Window1::EditCut() const { return FindItem(*this, "EditCut"); }
MenuItem* Window1::EditSeparator1() const { return FindItem(*this, "EditSeparator1"); }
MenuItem* Window1::EditUndo() const { return FindItem(*this, "EditUndo"); }
MenuItem* Window1::FileMenu() const { return FindItem(*this, "FileMenu"); }
MenuItem* Window1::FileExit() const { return FindItem(*this, "FileExit"); }
MenuItem* Window1::FileHelp() const { return FindItem(*this, "FileHelp"); }
MenuItem* Window1::FileAboutQuorvex() const { return FindItem(*this, "FileAboutQuorvex"); }

// Only the About and Help items get window handlers here; the Edit items and FileExit get none.
void Window1::AddMenuHandlers() {
  AddMenuHandler("FileAboutQuorvex", [this] { return _FileAboutQuorvex_Action(); });
  AddMenuHandler("FileHelp", [this] { return _FileHelp_Action(); });
}

// The application binds the same two commands at start-up; the window runs them, so the two
// bindings cannot drift apart.
bool Window1::_FileAboutQuorvex_Action() {
  // Both commands return false whatever the application's handler did.
  App().RunMenuHandler("FileAboutQuorvex");
  return false;
}

bool Window1::_FileHelp_Action() {
  App().RunMenuHandler("FileHelp");
  return false;
}
