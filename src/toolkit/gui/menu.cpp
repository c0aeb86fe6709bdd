/*
 * Owns a tree of menu items through unique pointers; Child searches one level, and _Lookup
 * searches depth first, each child before its subtree.
 */
#include "toolkit/gui/menu.h"

MenuItem::MenuItem(std::string name, std::string text) : Name(std::move(name)), Text(std::move(text)) {}

void MenuItem::Append(std::unique_ptr<MenuItem> item) {
  // A null item is ignored.
  if (item) children_.push_back(std::move(item));
}

void MenuItem::Append(MenuItem* item) { Append(std::unique_ptr<MenuItem>(item)); }

MenuItem* MenuItem::Child(const std::string& name) const {
  for (const auto& child : children_) {
    // With duplicate names the first child wins.
    if (child->Name == name) return child.get();
  }
  return nullptr;
}

MenuItem* MenuItem::_Lookup(const std::string& name) const {
  for (const auto& child : children_) {
    if (child->Name == name) return child.get();
    if (MenuItem* found = child->_Lookup(name)) return found;
  }
  return nullptr;
}
