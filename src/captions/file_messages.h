#pragma once
// What the user is told when a file they chose could not be saved. Both name the file by its
// full path, so the user knows which of several saves went wrong.

#include <string>
#include <string_view>

namespace captions {

// The file could not be created: nothing was written.
std::string FileNotWrittenMessage(std::string_view path);

// A write failed part-way (disk full, folder gone): the file was not put in place.
std::string FileIncompleteMessage(std::string_view path);

}  // namespace captions
