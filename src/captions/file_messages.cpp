#include "captions/file_messages.h"

namespace captions {

std::string FileNotWrittenMessage(std::string_view path) {
  return "The file \"" + std::string(path) + "\" could not be written.";
}

std::string FileIncompleteMessage(std::string_view path) {
  return "The file \"" + std::string(path) +
         "\" could not be saved completely: the disk may be full or the folder may have gone.";
}

}  // namespace captions
