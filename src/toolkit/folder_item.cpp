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
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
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
// A regular file opened to be written over. Anything else is never opened: a FIFO would block
// the save until a reader came, and a device or socket holds no text to keep.
std::FILE* OpenInPlace(const fs::path& file) {
  struct stat about {};
  if (::stat(file.c_str(), &about) != 0 || !S_ISREG(about.st_mode)) return nullptr;
  // Not blocking, should the name turn into a FIFO after it was looked at.
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) return nullptr;
  std::FILE* handle = ::fstat(descriptor, &about) == 0 && S_ISREG(about.st_mode) ? ::fdopen(descriptor, "wb") : nullptr;
  if (!handle) ::close(descriptor);
  return handle;
}

bool NotSupported(int error) { return error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS; }

// Asking for room, even in vain, stamps the file as modified; a file left as it was keeps its time.
void KeepModificationTime(int descriptor, const struct stat& old) {
  const timespec times[2] = {{0, UTIME_OMIT}, old.st_mtim};
  (void)::futimens(descriptor, times);
}

// Whether the file system can set room aside for the file without changing its length. The
// first byte's room is asked for, which a file with content has already; an empty file gives
// back what the question took.
bool CanReserveRoom(int descriptor) {
#ifdef __linux__
  struct stat about {};
  if (::fstat(descriptor, &about) != 0) return false;
  const bool reserved = ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, 1) == 0;
  const bool supported = reserved || !NotSupported(errno);
  if (reserved && about.st_size == 0) (void)!::ftruncate(descriptor, 0);
  KeepModificationTime(descriptor, about);
  return supported;
#else
  (void)descriptor;
  return false;
#endif
}

// Where a file system writes every change to fresh blocks, overwriting needs as much free room as
// writing anew.
bool CopyOnWrite(int descriptor) {
#ifdef __linux__
  constexpr decltype(statfs::f_type) kBtrfs = 0x9123683E, kZfs = 0x2FC12FC1, kBcachefs = 0xCA451A4E;
  struct statfs disk {};
  return ::fstatfs(descriptor, &disk) == 0 &&
         (disk.f_type == kBtrfs || disk.f_type == kZfs || disk.f_type == kBcachefs);
#else
  (void)descriptor;
  return false;
#endif
}

// The bytes from the start of the file that lie in blocks it holds: a sparse file holds less than
// its length.
off_t HeldRoom(int descriptor, const struct stat& old) {
  off_t held = std::min<off_t>(old.st_size, static_cast<off_t>(old.st_blocks) * 512);
  const off_t at = ::lseek(descriptor, 0, SEEK_CUR);  // the text goes from here
  const off_t firstHole = ::lseek(descriptor, 0, SEEK_HOLE);
  if (firstHole >= 0) held = std::min(held, firstHole);
  (void)::lseek(descriptor, at, SEEK_SET);
  return held;
}

// Makes sure writing `size` bytes over the file cannot run out of room half-way, before anything
// is asked of the file: a text the free room cannot hold is refused. Where the file system can,
// the room is then set aside without changing the file's length, and given back should that fail;
// where it cannot, only the blocks the file holds are written over.
std::error_code MakeRoom(int descriptor, const struct stat& old, off_t size, bool reservable) {
  if (size == 0) return {};
  if (!reservable && size > HeldRoom(descriptor, old)) return SaveRefusal::NoRoomToWriteInPlace;
  struct statvfs disk {};
  if (::fstatvfs(descriptor, &disk) != 0) return LastError();
  // The blocks the file has that the text can land on instead of new ones.
  const auto reused = CopyOnWrite(descriptor) ? 0ULL : static_cast<unsigned long long>(old.st_blocks) * 512;
  const auto needs = static_cast<unsigned long long>(size);
  // The room `df` shows: ext4's share kept for root is not counted on.
  if (needs > reused && needs - reused > static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize)
    return std::make_error_code(std::errc::no_space_on_device);
#ifdef __linux__
  if (reservable && ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, size) != 0) {
    const std::error_code error = LastError();
    (void)!::ftruncate(descriptor, old.st_size);  // drops what was reserved past the end
    return error;
  }
#endif
  return {};
}

std::error_code WithinFileSizeLimit(off_t size) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(size) > limit.rlim_cur)
    return std::make_error_code(std::errc::file_too_large);
  return {};
}

// The text of a file just written, when it must go elsewhere after all.
std::string ReadWhole(const fs::path& file, std::error_code& error) {
  std::string text;
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    error = LastError();
    return text;
  }
  char piece[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(descriptor, piece, sizeof piece);
    if (got > 0) {
      text.append(piece, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      error = LastError();
      break;
    }
  }
  ::close(descriptor);
  return text;
}
#endif

// In pieces, so that a slow disk does not stop the windows drawing while a long text goes out.
bool WriteInPieces(std::FILE* file, const std::string& text) {
  constexpr std::size_t kPiece = 256 * 1024;
  for (std::size_t at = 0; at < text.size(); at += kPiece) {
    const std::size_t length = std::min(kPiece, text.size() - at);
    if (std::fwrite(text.data() + at, 1, length, file) != length) return false;
    BusyScope::KeepResponsive();
  }
  return true;
}

class SaveRefusalCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "save"; }
  std::string message(int refusal) const override {
    switch (static_cast<SaveRefusal>(refusal)) {
      case SaveRefusal::NoRoomToWriteInPlace:
        return "it cannot be replaced, and this disk cannot set aside more room for it than the old file takes up";
      case SaveRefusal::NotARegularFile:
        return "not a regular file";
    }
    return "refused";
  }
};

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

std::error_code make_error_code(SaveRefusal refusal) {
  static const SaveRefusalCategory category;
  return {static_cast<int>(refusal), category};
}

TextOutputStream::TextOutputStream(std::string finalPath, std::string temporaryPath, std::FILE* file, bool reservable)
    : Delimiter(EndOfLine.Native()),
      finalPath_(std::move(finalPath)),
      temporaryPath_(std::move(temporaryPath)),
      file_(file),
      reservable_(reservable) {}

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
  const auto stream = [&target](const fs::path& temporary, std::FILE* handle, bool reservable = false) {
    return std::unique_ptr<TextOutputStream>(
        new TextOutputStream(Utf8Of(target), Utf8Of(temporary), handle, reservable));
  };
  fs::path temporary;
#ifdef _WIN32
  std::FILE* handle = CreateTemporary(target.parent_path(), false, temporary, error);
  return handle ? stream(temporary, handle) : nullptr;
#else
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  // A FIFO, device or socket holds no text to replace, and a file the user may not write is not
  // the user's to replace.
  if (replacing && !S_ISREG(old.st_mode)) {
    error = SaveRefusal::NotARegularFile;
    return nullptr;
  }
  if (replacing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    error = LastError();
    return nullptr;
  }
  // A rename would leave the file's other names on the old content. Where its room cannot be
  // reserved, or it cannot be opened for writing, it is replaced like any other file.
  if (replacing && old.st_nlink > 1) {
    if (std::FILE* handle = OpenInPlace(target)) {
      if (CanReserveRoom(::fileno(handle))) return stream({}, handle, true);
      std::fclose(handle);
    }
  }
  std::FILE* handle = CreateTemporary(target.parent_path(), replacing, temporary, error);
  if (!handle) {
    // The folder refuses a new name; the file itself may still be writable.
    const bool refused = error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
    std::FILE* inPlace = replacing && refused ? OpenInPlace(target) : nullptr;
    if (!inPlace) return nullptr;
    error.clear();
    return stream({}, inPlace, CanReserveRoom(::fileno(inPlace)));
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
  if (!WriteInPieces(file_, text)) error_ = LastError();
}

void TextOutputStream::WriteLine(const std::string& text) {
  Write(text);
  Write(Delimiter);
}

// Nothing of the old text is overwritten until the whole new one is sure to fit: within the
// file-size limit and the free room, and its room reserved where the file system can.
void TextOutputStream::WriteHeldInPlace() {
#ifndef _WIN32
  const int descriptor = ::fileno(file_);
  const auto size = static_cast<off_t>(held_.size());
  struct stat old {};
  if (::fstat(descriptor, &old) != 0) {
    error_ = LastError();
    return;
  }
  error_ = WithinFileSizeLimit(size);
  if (!error_) error_ = MakeRoom(descriptor, old, size, reservable_);
  if (error_) {
    KeepModificationTime(descriptor, old);
    return;
  }
  // Some file systems refuse to set a length the file already has.
  if (!WriteInPieces(file_, held_) || std::fflush(file_) != 0 ||
      (size < old.st_size && ::ftruncate(descriptor, size) != 0))
    error_ = LastError();
#endif
}

// A rename the system refused over a file it lets this user write (the folder's sticky bit, say):
// the text, already whole in the temporary file, is written over the file instead.
bool TextOutputStream::WriteInPlaceInstead() {
#ifdef _WIN32
  return false;
#else
  std::FILE* handle = OpenInPlace(PathOf(finalPath_));
  if (!handle) return false;
  std::error_code unread;
  held_ = ReadWhole(PathOf(temporaryPath_), unread);
  if (unread) {
    std::fclose(handle);
    return false;
  }
  std::error_code ignored;
  fs::remove(PathOf(temporaryPath_), ignored);
  temporaryPath_.clear();
  file_ = handle;
  reservable_ = CanReserveRoom(::fileno(handle));
  error_.clear();
  return true;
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
    if (!error_) {
      fs::rename(PathOf(temporaryPath_), PathOf(finalPath_), error_);
      const bool refused = error_ == std::errc::operation_not_permitted || error_ == std::errc::permission_denied;
      if (refused && WriteInPlaceInstead()) return Close();
    }
    if (error_) fs::remove(PathOf(temporaryPath_), ignored);
  }
  return !error_;
}
