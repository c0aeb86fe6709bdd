#include "app/gui/main_menu_bar.h"

#include <memory>
#include <optional>
#include <string>

namespace {

struct ItemDesign {
  const char* name;
  const char* text;
  // Separators get no shortcut at all, not even an empty one.
  std::optional<const char*> commandKey;
};

std::unique_ptr<MenuItem> MakeItem(const ItemDesign& design) {
  auto item = std::make_unique<MenuItem>();
  item->Name = design.name;
  item->AutoEnable = true;
  item->Text = design.text;
  item->Visible = true;
  if (design.commandKey) item->CommandKey = *design.commandKey;
  return item;
}

// The first entry is the menu's title on the bar; the others go into that menu in order.
void BuildMenu(MenuBar& bar, std::initializer_list<ItemDesign> items) {
  const std::string menuName = items.begin()->name;
  bar.Append(MakeItem(*items.begin()));
  for (auto item = items.begin() + 1; item != items.end(); ++item) bar.Child(menuName)->Append(MakeItem(*item));
}

}  // namespace

void MainMenuBar::Constructor() {
  Untitled0();
  Untitled1();
}

void MainMenuBar::Untitled0() {
  BuildMenu(*this, {
                       {"FileMenu", "&File", ""},
                       {"FileAboutQuorvex", "About Quorvex", ""},
                       {"FileHelp", "Help", ""},
                       {"FileExit", "Exit", ""},
                   });
}

void MainMenuBar::Untitled1() {
  BuildMenu(*this, {
                       {"EditMenu", "&Edit", ""},
                       {"EditUndo", "&Undo", "Ctrl+Z"},
                       {"EditSeparator1", "-", std::nullopt},
                       {"EditCut", "Cu&t", "Ctrl+X"},
                       {"EditCopy", "&Copy", "Ctrl+C"},
                       {"EditPaste", "&Paste", "Ctrl+V"},
                       {"EditClear", "&Delete", ""},
                       {"EditSeparator2", "-", std::nullopt},
                       {"EditSelectAll", "Select &All", "Ctrl+A"},
                   });
}

class MainMenuBar& MainMenuBar() {
  // Kept to the very end: windows still point at it while the program quits.
  static class MainMenuBar* bar = nullptr;
  if (!bar) {
    bar = new class MainMenuBar();
    bar->Constructor();
  }
  return *bar;
}
