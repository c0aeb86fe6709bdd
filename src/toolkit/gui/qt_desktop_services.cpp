/*
 * Implements the desktop services with Qt's message box, file dialog and URL opener. It builds the
 * save dialog's name filters from registered file types and remembers the start folder across
 * saves.
 */
#include "toolkit/gui/qt_desktop_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "toolkit/file_type.h"
#include "toolkit/gui/save_start_folder.h"

std::string SaveDialogNameFilter(const std::string& filter) {
  if (filter == "TEXT") return "Text files (*.txt)";
  // An empty filter skips the registry and gets all files.
  const std::vector<std::string> extensions = filter.empty() ? std::vector<std::string>{} : FileType::ExtensionsOfRegistered(filter);
  if (extensions.empty()) return "All files (*)";
  std::string patterns;
  for (const std::string& extension : extensions) patterns += (patterns.empty() ? "*." : " *.") + extension;
  // A filter "text/csv" with extensions {"csv", "tsv"} gives "Text files (*.csv *.tsv)"; any other
  // filter name serves as its own label.
  const std::string label = filter.rfind("text/", 0) == 0 ? "Text files" : filter;
  return label + " (" + patterns + ")";
}

namespace {

// Several files in a row mostly go to one folder: each save dialog opens where the last one ended.
SaveStartFolder& SaveStart() {
  // One start folder for the whole run, created on first use.
  static SaveStartFolder start;
  return start;
}

}  // namespace

void QtDesktopServices::MsgBox(const std::string& message) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), QString::fromStdString(message),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

std::optional<FolderItem> QtDesktopServices::GetSaveFolderItem(const std::string& filter,
                                                               const std::string& defaultName) {
  // The dialog asks before it replaces an existing file.
  const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(),
                                                      QString::fromStdString(SaveStart().PathFor(defaultName)),
                                                      QString::fromStdString(SaveDialogNameFilter(filter)));
  // A cancelled dialog gives an empty path, and only a real choice is remembered.
  if (chosen.isEmpty()) return std::nullopt;
  SaveStart().Chosen(chosen.toStdString());
  return FolderItem(QDir::toNativeSeparators(chosen).toStdString());
}

void QtDesktopServices::ShowURL(const std::string& address) {
  // StrictMode makes a malformed address fail to parse instead of being corrected.
  QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

void QtDesktopServices::Launch(const FolderItem& file) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.NativePath())));
}
