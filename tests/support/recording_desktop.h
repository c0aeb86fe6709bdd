#pragma once
// Desktop services for tests: records every message, dialog, address and launched file, and
// answers save dialogs from a queue (a path, or a cancel).

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/desktop_services.h"

namespace test_support {

struct SaveDialogRequest {
  std::string filter;
  std::string defaultName;
};

class RecordingDesktop : public DesktopServices {
 public:
  RecordingDesktop() { previous_ = SetDesktopServices(this); }
  ~RecordingDesktop() override { SetDesktopServices(previous_); }

  // Answers for the next save dialogs, in order; an empty queue cancels.
  void AnswerSaveWith(const std::string& path) { answers_.push_back(FolderItem(path)); }
  void AnswerSaveWithCancel() { answers_.push_back(std::nullopt); }

  void MsgBox(const std::string& message) override { messages.push_back(message); }
  std::optional<FolderItem> GetSaveFolderItem(const std::string& filter, const std::string& defaultName) override {
    saveDialogs.push_back({filter, defaultName});
    if (answers_.empty()) return std::nullopt;
    auto answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  void ShowURL(const std::string& address) override { shownURLs.push_back(address); }
  void Launch(const FolderItem& file) override { launched.push_back(file.NativePath()); }

  std::vector<std::string> messages;
  std::vector<SaveDialogRequest> saveDialogs;
  std::vector<std::string> shownURLs;
  std::vector<std::string> launched;

 private:
  std::deque<std::optional<FolderItem>> answers_;
  DesktopServices* previous_ = nullptr;
};

}  // namespace test_support
