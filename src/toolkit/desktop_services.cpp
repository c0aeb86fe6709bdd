#include "toolkit/desktop_services.h"

#include <iostream>

namespace {

// Used until the application installs the real desktop: nothing on screen, nothing chosen.
class HeadlessDesktop : public DesktopServices {
 public:
  void MsgBox(const std::string& message) override { std::cerr << message << '\n'; }
  std::optional<FolderItem> GetSaveFolderItem(const std::string&, const std::string&) override { return std::nullopt; }
  void ShowURL(const std::string&) override {}
  void Launch(const FolderItem&) override {}
};

HeadlessDesktop headless;
DesktopServices* current = &headless;

}  // namespace

DesktopServices& Desktop() { return *current; }

DesktopServices* SetDesktopServices(DesktopServices* services) {
  DesktopServices* previous = current == &headless ? nullptr : current;
  current = services ? services : &headless;
  return previous;
}

void MsgBox(const std::string& message) { Desktop().MsgBox(message); }

std::optional<FolderItem> GetSaveFolderItem(const std::string& filter, const std::string& defaultName) {
  return Desktop().GetSaveFolderItem(filter, defaultName);
}

void ShowURL(const std::string& address) { Desktop().ShowURL(address); }
