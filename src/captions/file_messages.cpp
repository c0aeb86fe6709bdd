#include "captions/file_messages.h"

#include <cctype>

namespace captions {

namespace {

// "No space left on device" reads on inside a sentence; "I/O error" keeps its capitals.
std::string InSentence(std::string reason) {
  while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
  if (reason.size() > 1 && std::islower(static_cast<unsigned char>(reason[1])))
    reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  return reason.empty() ? "the system gave no reason" : reason;
}

}  // namespace

std::string SaveFailedMessage(std::string_view path, std::error_code reason) {
  const std::string file = "The file \"" + std::string(path) + "\" could not be saved: ";
  if (reason == std::errc::filename_too_long) return file + "its name is too long. Choose a shorter name.";
  return file + InSentence(reason.message()) + ".";
}

}  // namespace captions
