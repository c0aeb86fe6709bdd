/*
 * Picks the save dialog's start folder from three candidates in order of preference. Each one is
 * checked on disk every time, so a folder removed since is skipped.
 */
#include "toolkit/gui/save_start_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool IsFolder(const std::string& path) { return !path.empty() && QFileInfo(QString::fromStdString(path)).isDir(); }

}  // namespace

SaveStartFolder::SaveStartFolder()
    : SaveStartFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString(),
                      QDir::homePath().toStdString()) {}

SaveStartFolder::SaveStartFolder(std::string documents, std::string home)
    : documents_(std::move(documents)), home_(std::move(home)) {}

std::string SaveStartFolder::Folder() const {
  // An empty path never counts, and when none of the three exists the result is "".
  for (const std::string* folder : {&lastChosen_, &documents_, &home_}) {
    if (IsFolder(*folder)) return *folder;
  }
  return "";
}

std::string SaveStartFolder::PathFor(const std::string& defaultName) const {
  return QDir(QString::fromStdString(Folder())).filePath(QString::fromStdString(defaultName)).toStdString();
}

void SaveStartFolder::Chosen(const std::string& file) {
  // Keeps the folder of the chosen file, not the file.
  lastChosen_ = QFileInfo(QString::fromStdString(file)).absolutePath().toStdString();
}
