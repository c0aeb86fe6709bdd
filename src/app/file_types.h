#pragma once
// The program's own file types, built once at start-up before any window.

#include <memory>
#include <vector>

#include "toolkit/file_type.h"

namespace FileTypes1 {

// The text file type offered by the plain-text save dialog; none before _Initialize.
FileType* Text();
const std::vector<FileType*>& pAllFileTypes();

// Builds and registers the types. Start-up calls it once; later calls change nothing.
void _Initialize();

}  // namespace FileTypes1
