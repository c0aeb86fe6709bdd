#pragma once
// Saving a file the user chose in the save dialog: every writer and the results window save
// through here, so they report and open alike.

#include <string>

class FolderItem;

namespace captions {

// Writes `bytes` to the file under a busy pointer. The old file is replaced only once the new one
// is whole (TextOutputStream); a file that could not be created or written whole is reported and
// never opened. Otherwise it is opened in its default application when `openAfterwards`.
void SaveFile(const FolderItem& file, const std::string& bytes, bool openAfterwards);

}  // namespace captions
