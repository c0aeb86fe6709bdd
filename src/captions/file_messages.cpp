#include "captions/file_messages.h"

namespace captions {

std::string FileNotWrittenMessage(std::string_view path) {
  return "The file \"" + std::string(path) + "\" could not be written.";
}

std::string FileIncompleteMessage(std::string_view path) {
  return "The file \"" + std::string(path) +
         "\" could not be saved completely: the disk may be full or the folder may have gone.";
}

std::string FileNameTooLongMessage(std::string_view path) {
  return "The file \"" + std::string(path) + "\" could not be saved: its name is too long. Choose a shorter name.";
}

std::string SaveFailedMessage(std::string_view path, SaveStep step, std::error_code reason) {
  if (reason == std::errc::filename_too_long) return FileNameTooLongMessage(path);
  return step == SaveStep::Creating ? FileNotWrittenMessage(path) : FileIncompleteMessage(path);
}

}  // namespace captions
