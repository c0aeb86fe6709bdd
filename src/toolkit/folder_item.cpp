#include "toolkit/folder_item.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "toolkit/desktop_services.h"
#include "toolkit/text.h"

namespace fs = std::filesystem;

std::string FolderItem::Name() const { return fs::path(path_).filename().string(); }

bool FolderItem::Exists() const {
  std::error_code error;
  return fs::exists(path_, error);
}

std::unique_ptr<TextOutputStream> FolderItem::CreateTextFile() const { return TextOutputStream::Create(*this); }

void FolderItem::Launch(bool) const { Desktop().Launch(*this); }

TextOutputStream::TextOutputStream(FolderItem target, std::string temporaryPath, std::FILE* file)
    : Delimiter(EndOfLine.Native()), target_(std::move(target)), temporaryPath_(std::move(temporaryPath)), file_(file) {}

TextOutputStream::~TextOutputStream() {
  if (file_) {  // never closed: drop the partial file, keep the target as it was
    std::fclose(file_);
    std::error_code error;
    fs::remove(temporaryPath_, error);
  }
}

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& file) {
  const fs::path target(file.NativePath());
  if (target.empty() || target.filename().empty()) return nullptr;
  std::error_code error;
  if (fs::is_directory(target, error)) return nullptr;
  std::random_device random;
  for (int attempt = 0; attempt < 8; ++attempt) {
    fs::path temporary = target;
    temporary += ".part-" + std::to_string(random() % 1000000);
    // "x": never open an existing file, so two saves cannot share a temporary file.
    if (std::FILE* handle = std::fopen(temporary.string().c_str(), "wbx")) {
      return std::unique_ptr<TextOutputStream>(new TextOutputStream(file, temporary.string(), handle));
    }
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

void TextOutputStream::Write(const std::string& text) {
  if (!file_ || failed_ || text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
}

void TextOutputStream::WriteLine(const std::string& text) {
  Write(text);
  Write(Delimiter);
}

bool TextOutputStream::Close() {
  if (!file_) return false;
  if (std::fflush(file_) != 0) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  std::error_code error;
  if (!failed_) {
    fs::rename(temporaryPath_, target_.NativePath(), error);
    if (error) failed_ = true;
  }
  if (failed_) fs::remove(temporaryPath_, error);
  return !failed_;
}
