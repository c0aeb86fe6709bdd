#pragma once
// What the user is told when a file they chose could not be saved. Each names the file by its
// full path, so the user knows which of several saves went wrong.

#include <string>
#include <string_view>
#include <system_error>

namespace captions {

// The file could not be created: nothing was written.
std::string FileNotWrittenMessage(std::string_view path);

// A write failed part-way (disk full, folder gone): the file was not put in place.
std::string FileIncompleteMessage(std::string_view path);

// The system refuses the file's name as too long.
std::string FileNameTooLongMessage(std::string_view path);

// Which of the above fits a save that failed for `reason` while creating the file or while
// writing it.
enum class SaveStep { Creating, Writing };
std::string SaveFailedMessage(std::string_view path, SaveStep step, std::error_code reason);

}  // namespace captions
