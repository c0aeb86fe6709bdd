#include "toolkit/desktop_services.h"

#include <iostream>

#include "toolkit/busy.h"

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

// A dialog shown in the middle of long work is answered as usual: input reaches it and the
// pointer is the usual one.
void MsgBox(const std::string& message) {
  BusyScope::Pause pause;
  Desktop().MsgBox(message);
}

std::optional<FolderItem> GetSaveFolderItem(const std::string& filter, const std::string& defaultName) {
  BusyScope::Pause pause;
  return Desktop().GetSaveFolderItem(filter, defaultName);
}

void ShowURL(const std::string& address) { Desktop().ShowURL(address); }
