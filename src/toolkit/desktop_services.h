#pragma once
// Message boxes, the save dialog, opening addresses and files: everything that talks to the
// desktop goes through one replaceable object, so tests can answer dialogs and record the rest.

#include <optional>
#include <string>

#include "toolkit/folder_item.h"

class DesktopServices {
 public:
  virtual ~DesktopServices() = default;
  // Modal; returns when the user dismisses it.
  virtual void MsgBox(const std::string& message) = 0;
  // The system's save dialog; asks before it replaces an existing file. None when cancelled.
  // filter: a registered file type's name, "TEXT" for text files, "" for all files.
  virtual std::optional<FolderItem> GetSaveFolderItem(const std::string& filter, const std::string& defaultName) = 0;
  virtual void ShowURL(const std::string& address) = 0;
  // Opens the file in its default application.
  virtual void Launch(const FolderItem& file) = 0;
};

// The object in use. Before any is installed, a headless one writes messages to standard error
// and cancels every dialog.
DesktopServices& Desktop();
// Installs services (not owned) and returns the previous ones; nullptr restores the headless one.
DesktopServices* SetDesktopServices(DesktopServices* services);

void MsgBox(const std::string& message);
std::optional<FolderItem> GetSaveFolderItem(const std::string& filter, const std::string& defaultName);
void ShowURL(const std::string& address);
