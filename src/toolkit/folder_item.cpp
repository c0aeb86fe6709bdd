#include "toolkit/folder_item.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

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
// The regular file the save looked at, known by its device and inode, opened to be written over.
// Nothing else is opened: not a FIFO, device or socket, nor whatever has taken the name since,
// through a symbolic link or otherwise. `replaced` says the last; any other failure leaves the
// caller's own reason.
std::FILE* OpenInPlace(const fs::path& file, std::uint64_t device, std::uint64_t inode, std::error_code& replaced) {
  struct stat about {};
  const auto lookedAt = [&about, device, inode] {
    return S_ISREG(about.st_mode) && about.st_dev == device && about.st_ino == inode;
  };
  if (::lstat(file.c_str(), &about) != 0) return nullptr;
  if (!lookedAt()) {
    replaced = SaveRefusal::ReplacedWhileSaving;
    return nullptr;
  }
  // Neither blocking nor following a link, should the name change after it was looked at.
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  if (descriptor < 0) {
    if (errno == ELOOP) replaced = SaveRefusal::ReplacedWhileSaving;
    return nullptr;
  }
  const bool known = ::fstat(descriptor, &about) == 0;
  if (known && !lookedAt()) replaced = SaveRefusal::ReplacedWhileSaving;
  std::FILE* handle = known && lookedAt() ? ::fdopen(descriptor, "wb") : nullptr;
  if (!handle) ::close(descriptor);
  return handle;
}

bool NotSupported(std::error_code error) {
  return error == std::errc::operation_not_supported || error == std::errc::not_supported ||
         error == std::errc::function_not_supported;
}

// Asking for room, even in vain, stamps the file as modified; a file left as it was keeps its time
// where the saving user may set it (its owner).
void KeepModificationTime(int descriptor, const struct stat& old) {
  const timespec times[2] = {{0, UTIME_OMIT}, old.st_mtim};
  (void)::futimens(descriptor, times);
}

struct Stretch {
  off_t from, to;
};

// Where the file holds blocks, as stretches of data from its start until the first that begins at
// or past `length`, each to where it really ends. A file system that cannot tell data from holes
// gives the whole file as data.
std::vector<Stretch> DataStretches(int descriptor, const struct stat& old, off_t length) {
  std::vector<Stretch> data;
  const off_t at = ::lseek(descriptor, 0, SEEK_CUR);  // the text goes from here
  for (off_t from = 0; from < length;) {
    const off_t begins = ::lseek(descriptor, from, SEEK_DATA);
    if (begins < 0) {
      if (errno != ENXIO) data.push_back({from, old.st_size});
      break;
    }
    const off_t ends = ::lseek(descriptor, begins, SEEK_HOLE);
    data.push_back({begins, ends > begins ? ends : old.st_size});
    from = data.back().to;
  }
  (void)::lseek(descriptor, at, SEEK_SET);
  return data;
}

// How many of the file's first `length` bytes lie in blocks it holds: a sparse file holds less
// than its length. Never more than all its blocks take up.
off_t HeldRoom(int descriptor, const struct stat& old, off_t length) {
  length = std::min(length, old.st_size);
  off_t held = 0;
  for (const Stretch& data : DataStretches(descriptor, old, length))
    held += std::max<off_t>(0, std::min(data.to, length) - data.from);
  return std::min<off_t>(held, static_cast<off_t>(old.st_blocks) * 512);
}

// Sets room aside for the file's first `size` bytes without changing its length. What it takes is
// given back when it fails or `keep` is false: the holes it filled are punched out again, what lies
// past the old end is cut off, and the time is put back. The file system's "not supported" says that
// room cannot be reserved there.
std::error_code ReserveRoom(int descriptor, const struct stat& old, off_t size, bool keep) {
#ifdef __linux__
  const std::vector<Stretch> data = DataStretches(descriptor, old, std::min(size, old.st_size));
  std::error_code error;
  if (::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, size) != 0) error = LastError();
  if (!error && keep) return {};
  if (!NotSupported(error)) {
    off_t holeFrom = 0;
    for (std::size_t next = 0; next <= data.size() && holeFrom < size; ++next) {
      // A hole that reaches the end goes a block past it, so that its last block is freed too.
      const off_t holeTo = next < data.size() ? data[next].from : old.st_size + old.st_blksize;
      if (holeFrom < holeTo)
        (void)::fallocate(descriptor, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, holeFrom, holeTo - holeFrom);
      if (next < data.size()) holeFrom = data[next].to;
    }
    // Cuts off what was reserved past the end, as setting even an unchanged length does.
    if (size > old.st_size) (void)!::ftruncate(descriptor, old.st_size);
  }
  KeepModificationTime(descriptor, old);
  return error;
#else
  (void)descriptor, (void)old, (void)size, (void)keep;
  return std::make_error_code(std::errc::operation_not_supported);
#endif
}

// Whether the file system can set room aside for the file, asked by reserving its first byte and
// giving back what that took.
bool CanReserveRoom(int descriptor, const struct stat& old) {
  return !NotSupported(ReserveRoom(descriptor, old, 1, false));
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

// Makes sure writing `size` bytes over the file cannot run out of room half-way, before anything
// is asked of the file. A text that lands only on blocks the file holds needs no new room (but on
// a copy-on-write disk, where overwriting takes fresh blocks too). Otherwise the free room must
// hold what the text needs besides, and the room is reserved; where the file system cannot reserve
// it, only a text that lands on blocks the file holds is written over it.
std::error_code MakeRoom(int descriptor, const struct stat& old, off_t size) {
  const off_t held = HeldRoom(descriptor, old, size);
  const off_t reused = CopyOnWrite(descriptor) ? 0 : held;
  if (reused == size) return {};
  struct statvfs disk {};
  if (::fstatvfs(descriptor, &disk) != 0) return LastError();
  // The room `df` shows: ext4's share kept for root is not counted on.
  if (static_cast<unsigned long long>(size - reused) > static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize)
    return std::make_error_code(std::errc::no_space_on_device);
  const std::error_code refused = ReserveRoom(descriptor, old, size, true);
  if (!NotSupported(refused)) return refused;
  if (held < size) return SaveRefusal::NoRoomToWriteInPlace;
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
        return "it cannot be replaced, and this disk cannot set aside room for a text longer than the old one or "
               "than the room it takes up";
      case SaveRefusal::NotARegularFile:
        return "not a regular file";
      case SaveRefusal::ReplacedWhileSaving:
        return "another file took its name while it was being saved";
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
  fs::path temporary;
#ifdef _WIN32
  std::FILE* handle = CreateTemporary(target.parent_path(), false, temporary, error);
  if (!handle) return nullptr;
  return std::unique_ptr<TextOutputStream>(new TextOutputStream(Utf8Of(target), Utf8Of(temporary), handle));
#else
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  const auto stream = [&](const fs::path& temporary, std::FILE* handle) {
    std::unique_ptr<TextOutputStream> made(new TextOutputStream(Utf8Of(target), Utf8Of(temporary), handle));
    if (replacing) {
      made->device_ = old.st_dev;
      made->inode_ = old.st_ino;
    }
    return made;
  };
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
    std::error_code replaced;
    if (std::FILE* handle = OpenInPlace(target, old.st_dev, old.st_ino, replaced)) {
      if (CanReserveRoom(::fileno(handle), old)) return stream({}, handle);
      std::fclose(handle);
    }
  }
  std::FILE* handle = CreateTemporary(target.parent_path(), replacing, temporary, error);
  if (!handle) {
    // The folder refuses a new name; the file itself may still be writable.
    const bool refused = error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
    if (!replacing || !refused) return nullptr;
    std::error_code replaced;
    std::FILE* inPlace = OpenInPlace(target, old.st_dev, old.st_ino, replaced);
    if (!inPlace) {
      if (replaced) error = replaced;
      return nullptr;
    }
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
  if (!error_) error_ = MakeRoom(descriptor, old, size);
  if (error_) return;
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
  std::error_code replaced;
  std::FILE* handle = OpenInPlace(PathOf(finalPath_), device_, inode_, replaced);
  if (!handle) {
    // Another file in its place is what went wrong, not the refused rename.
    if (replaced) error_ = replaced;
    return false;
  }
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
