#pragma once
// The menu model. One MenuBar object may be shown on several windows; each window that has it
// builds its own native menu bar from the model.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class MenuItem {
 public:
  MenuItem() = default;
  explicit MenuItem(std::string name, std::string text = "");
  virtual ~MenuItem() = default;
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  std::string Name;
  std::string Text;        // "&" marks the access key; "-" makes a separator
  std::string CommandKey;  // shortcut such as "Ctrl+Z"; "" for none
  bool AutoEnable = true;  // enabled only when a handler or a standard command applies
  bool Enabled = true;     // used when AutoEnable is off
  bool Visible = true;

  bool IsSeparator() const { return Text == "-"; }

  void Append(std::unique_ptr<MenuItem> item);
  void Append(MenuItem* item);  // takes ownership
  // The direct child of that name; nullptr when none.
  MenuItem* Child(const std::string& name) const;
  // The item of that name anywhere below this one, depth first; nullptr when none.
  MenuItem* _Lookup(const std::string& name) const;
  std::size_t Count() const { return children_.size(); }
  MenuItem& Item(std::size_t index) const { return *children_.at(index); }

 private:
  std::vector<std::unique_ptr<MenuItem>> children_;
};

class MenuBar : public MenuItem {
 public:
  MenuBar() = default;
};
