#include "toolkit/folder_item.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "toolkit/busy.h"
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

std::error_code LastError() { return {errno, std::generic_category()}; }

// Past a file-size limit the system would end the program at the write; ignored, the write fails
// with EFBIG and the save is reported as incomplete.
void IgnoreFileSizeSignal() {
#ifndef _WIN32
  [[maybe_unused]] static const bool ignored = (std::signal(SIGXFSZ, SIG_IGN), true);
#endif
}

// The file a name stands for, so that saving writes through a symbolic link and the link stays;
// a link to a file not there yet creates that file. Looking the name up also tells a name too
// long for the system before anything is written.
fs::path FollowLinks(fs::path path, std::error_code& error) {
  for (int hop = 0; hop < 40; ++hop) {
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found) {
      error.clear();
      return path;
    }
    if (error || status.type() != fs::file_type::symlink) return path;
    const fs::path next = fs::read_symlink(path, error);
    if (error) return path;
    path = path.parent_path() / next;
  }
  error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  return path;
}

// A short name of its own beside the file, so a name near the system's length limit still saves;
// never an existing file, so two saves cannot share one.
std::FILE* CreateTemporary(const fs::path& folder, [[maybe_unused]] bool replacing, fs::path& temporary,
                           std::error_code& error) {
  std::random_device random;
  for (int attempt = 0; attempt < 8; ++attempt) {
    temporary = folder / (".quorvex-" + std::to_string(random() % 1000000) + ".part");
#ifdef _WIN32
    std::FILE* handle = _wfopen(temporary.c_str(), L"wbx");
#else
    // Until it has the replaced file's mode, only its owner may read it.
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
    std::FILE* handle = descriptor < 0 ? nullptr : ::fdopen(descriptor, "wb");
    if (descriptor >= 0 && !handle) {
      error = LastError();
      ::close(descriptor);
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return nullptr;
    }
#endif
    if (handle) return handle;
    if (errno != EEXIST) {
      error = LastError();
      return nullptr;
    }
  }
  error = std::make_error_code(std::errc::file_exists);
  return nullptr;
}

#ifndef _WIN32
std::FILE* OpenInPlace(const fs::path& file) {
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  std::FILE* handle = ::fdopen(descriptor, "wb");
  if (!handle) ::close(descriptor);
  return handle;
}
#endif

}  // namespace

std::string FolderItem::Name() const { return Utf8Of(PathOf(path_).filename()); }

bool FolderItem::Exists() const {
  std::error_code error;
  return fs::exists(PathOf(path_), error);
}

std::unique_ptr<TextOutputStream> FolderItem::CreateTextFile() const { return TextOutputStream::Create(*this); }

std::unique_ptr<TextOutputStream> FolderItem::CreateTextFile(std::error_code& error) const {
  return TextOutputStream::Create(*this, error);
}

void FolderItem::Launch(bool) const { Desktop().Launch(*this); }

TextOutputStream::TextOutputStream(std::string finalPath, std::string temporaryPath, std::FILE* file)
    : Delimiter(EndOfLine.Native()),
      finalPath_(std::move(finalPath)),
      temporaryPath_(std::move(temporaryPath)),
      file_(file) {}

TextOutputStream::~TextOutputStream() {
  if (file_) {  // never closed: drop the partial file, keep the target as it was
    std::fclose(file_);
    std::error_code error;
    if (!InPlace()) fs::remove(PathOf(temporaryPath_), error);
  }
}

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& file) {
  std::error_code ignored;
  return Create(file, ignored);
}

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& file, std::error_code& error) {
  IgnoreFileSizeSignal();
  error.clear();
  const fs::path named = PathOf(file.NativePath());
  if (named.empty() || named.filename().empty()) {
    error = std::make_error_code(std::errc::invalid_argument);
    return nullptr;
  }
  const fs::path target = FollowLinks(named, error);
  if (error) return nullptr;
  std::error_code ignored;
  if (fs::is_directory(target, ignored)) {
    error = std::make_error_code(std::errc::is_a_directory);
    return nullptr;
  }
  const auto stream = [&target](const fs::path& temporary, std::FILE* handle) {
    return std::unique_ptr<TextOutputStream>(new TextOutputStream(Utf8Of(target), Utf8Of(temporary), handle));
  };
  fs::path temporary;
#ifdef _WIN32
  std::FILE* handle = CreateTemporary(target.parent_path(), false, temporary, error);
  return handle ? stream(temporary, handle) : nullptr;
#else
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  // A rename would leave the file's other names on the old content. One that cannot be opened
  // for writing is replaced like any other file.
  if (replacing && old.st_nlink > 1) {
    if (std::FILE* handle = OpenInPlace(target)) return stream({}, handle);
  }
  std::FILE* handle = CreateTemporary(target.parent_path(), replacing, temporary, error);
  if (!handle) {
    // The folder refuses a new name; the file itself may still be writable.
    const bool refused = error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
    std::FILE* inPlace = replacing && refused ? OpenInPlace(target) : nullptr;
    if (!inPlace) return nullptr;
    error.clear();
    return stream({}, inPlace);
  }
  if (replacing) {
    // The owner before the mode, as a change of owner clears the set-id bits. Only root may give
    // a file away: a user's save over another's file becomes the user's. Should either fail, the
    // new file stays readable by its owner alone.
    (void)!::fchown(::fileno(handle), old.st_uid, old.st_gid);
    (void)!::fchmod(::fileno(handle), old.st_mode & 07777);
  }
  return stream(temporary, handle);
#endif
}

void TextOutputStream::Write(const std::string& text) {
  if (!file_ || error_ || text.empty()) return;
  if (InPlace()) {
    held_ += text;
    return;
  }
  // In pieces, so that a slow disk does not stop the windows drawing while a long text goes out.
  constexpr std::size_t kPiece = 256 * 1024;
  for (std::size_t at = 0; at < text.size() && !error_; at += kPiece) {
    const std::size_t length = std::min(kPiece, text.size() - at);
    if (std::fwrite(text.data() + at, 1, length, file_) != length) error_ = LastError();
    BusyScope::KeepResponsive();
  }
}

void TextOutputStream::WriteLine(const std::string& text) {
  Write(text);
  Write(Delimiter);
}

// Room for the whole text is reserved before its first byte lands, so a full disk or a size limit
// leaves the old content whole; a file system that cannot reserve room is simply written.
void TextOutputStream::WriteHeldInPlace() {
#ifndef _WIN32
  const int descriptor = ::fileno(file_);
  const auto size = static_cast<off_t>(held_.size());
  if (size > 0) {
    const int reserved = ::posix_fallocate(descriptor, 0, size);
    if (reserved == ENOSPC || reserved == EFBIG || reserved == EDQUOT) {
      error_ = {reserved, std::generic_category()};
      return;
    }
  }
  if (std::fwrite(held_.data(), 1, held_.size(), file_) != held_.size() || std::fflush(file_) != 0 ||
      ::ftruncate(descriptor, size) != 0) {
    error_ = LastError();
  }
#endif
}

bool TextOutputStream::Close() {
  if (!file_) return false;
  if (!error_ && InPlace()) WriteHeldInPlace();
  if (!error_ && std::fflush(file_) != 0) error_ = LastError();
#ifndef _WIN32
  // On disk before the rename, so a crash cannot leave the name on an empty or partial file.
  if (!error_ && ::fsync(::fileno(file_)) != 0) error_ = LastError();
#endif
  if (std::fclose(std::exchange(file_, nullptr)) != 0 && !error_) error_ = LastError();
  if (!InPlace()) {
    std::error_code ignored;
    if (!error_) fs::rename(PathOf(temporaryPath_), PathOf(finalPath_), error_);
    if (error_) fs::remove(PathOf(temporaryPath_), ignored);
  }
  return !error_;
}
