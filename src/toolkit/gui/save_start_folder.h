#pragma once
// Where the save dialog opens: in the folder of the file last chosen in this run, and before any
// in the user's documents folder, or home when there is none. A folder since removed is passed over.

#include <string>

class SaveStartFolder {
 public:
  // The documents and home folders of the user running the program.
  SaveStartFolder();
  SaveStartFolder(std::string documents, std::string home);

  std::string Folder() const;
  // The path the dialog proposes: the default name in Folder().
  std::string PathFor(const std::string& defaultName) const;
  // Remembers the folder of a file the user chose.
  void Chosen(const std::string& file);

 private:
  std::string lastChosen_, documents_, home_;
};
