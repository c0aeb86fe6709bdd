#pragma once
// A file type that save dialogs can offer by name.

#include <string>
#include <vector>

class FileType {
 public:
  std::string Name;
  std::string Extensions;  // ".text;.txt" : joined by ";"
  std::string MacType;
  std::string MacCreator;
  std::string MimeType;
  bool Imported = false;
  std::string ConformsTo;
  std::string UTI;

  // Converting to text registers the type once and gives its name.
  operator std::string();

  // The extensions of the registered type of that name, without dots; empty when none is known.
  static std::vector<std::string> ExtensionsOfRegistered(const std::string& name);

 private:
  bool registered_ = false;
};
