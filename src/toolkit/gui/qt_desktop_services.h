#pragma once
// The desktop services of a real session: Qt's message box, save dialog and URL opener.

#include "toolkit/desktop_services.h"

class QtDesktopServices : public DesktopServices {
 public:
  void MsgBox(const std::string& message) override;
  std::optional<FolderItem> GetSaveFolderItem(const std::string& filter, const std::string& defaultName) override;
  void ShowURL(const std::string& address) override;
  void Launch(const FolderItem& file) override;
};

// The save dialog's name filter for a filter name: a registered file type's extensions,
// "TEXT" for .txt files, anything else all files.
std::string SaveDialogNameFilter(const std::string& filter);
