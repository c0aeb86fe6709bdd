#pragma once
// What the user is told when a file they chose could not be saved. Each names the file by its
// full path, so the user knows which of several saves went wrong.

#include <string>
#include <string_view>
#include <system_error>

namespace captions {

// The save failed for `reason`, given in the system's own words ("... could not be saved: no space
// left on device."); a name too long for the system asks for a shorter one.
std::string SaveFailedMessage(std::string_view path, std::error_code reason);

}  // namespace captions
