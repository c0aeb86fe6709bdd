/*
 * Keeps one process-wide map from a type's name to its ";"-joined extensions; a FileType enters it
 * on its first conversion to text, and ExtensionsOfRegistered splits that entry back into
 * extensions.
 */
#include "toolkit/file_type.h"

#include <map>

#include "toolkit/text.h"

namespace {
std::map<std::string, std::string>& Registry() {
  static std::map<std::string, std::string> extensionsByName;
  return extensionsByName;
}
}  // namespace

FileType::operator std::string() {
  if (!registered_) {
    // A second type of the same name overwrites the first one's extensions.
    Registry()[Name] = Extensions;
    registered_ = true;
  }
  return Name;
}

std::vector<std::string> FileType::ExtensionsOfRegistered(const std::string& name) {
  std::vector<std::string> extensions;
  const auto found = Registry().find(name);
  if (found == Registry().end()) return extensions;
  for (std::string extension : Split(found->second, ";")) {
    // Only one leading dot goes, so "..txt" gives ".txt"; empty pieces, as from ";;", are skipped.
    if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
    if (!extension.empty()) extensions.push_back(extension);
  }
  return extensions;
}
