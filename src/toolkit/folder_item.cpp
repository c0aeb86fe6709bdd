#include "toolkit/folder_item.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include "toolkit/desktop_services.h"
#include "toolkit/text.h"

namespace fs = std::filesystem;

namespace {

// Paths are held as UTF-8, as the save dialog gives them; Windows would read a plain string in
// its ANSI code page and save a language name outside ASCII under a garbled name.
fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string Utf8Of(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace

std::string FolderItem::Name() const { return Utf8Of(PathOf(path_).filename()); }

bool FolderItem::Exists() const {
  std::error_code error;
  return fs::exists(PathOf(path_), error);
}

std::unique_ptr<TextOutputStream> FolderItem::CreateTextFile() const { return TextOutputStream::Create(*this); }

void FolderItem::Launch(bool) const { Desktop().Launch(*this); }

TextOutputStream::TextOutputStream(FolderItem target, std::string temporaryPath, std::FILE* file)
    : Delimiter(EndOfLine.Native()), target_(std::move(target)), temporaryPath_(std::move(temporaryPath)), file_(file) {}

TextOutputStream::~TextOutputStream() {
  if (file_) {  // never closed: drop the partial file, keep the target as it was
    std::fclose(file_);
    std::error_code error;
    fs::remove(PathOf(temporaryPath_), error);
  }
}

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& file) {
  const fs::path target = PathOf(file.NativePath());
  if (target.empty() || target.filename().empty()) return nullptr;
  std::error_code error;
  if (fs::is_directory(target, error)) return nullptr;
  std::random_device random;
  for (int attempt = 0; attempt < 8; ++attempt) {
    // A short name of its own, so a target name near the system's length limit still saves.
    const fs::path temporary = target.parent_path() / (".quorvex-" + std::to_string(random() % 1000000) + ".part");
    // "x": never open an existing file, so two saves cannot share a temporary file.
#ifdef _WIN32
    std::FILE* handle = _wfopen(temporary.c_str(), L"wbx");
#else
    std::FILE* handle = std::fopen(temporary.c_str(), "wbx");
#endif
    if (handle) return std::unique_ptr<TextOutputStream>(new TextOutputStream(file, Utf8Of(temporary), handle));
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
    fs::rename(PathOf(temporaryPath_), PathOf(target_.NativePath()), error);
    if (error) failed_ = true;
  }
  if (failed_) fs::remove(PathOf(temporaryPath_), error);
  return !failed_;
}
