#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "support/file_size_limit.h"
#include "support/temp_folder.h"
#include "toolkit/file_type.h"
#include "toolkit/folder_item.h"
#include "toolkit/regex.h"
#include "toolkit/text.h"

using test_support::ReadBytes;
using test_support::TempFolder;

TEST(RegExTest, MatchesAnywhereWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  const Case cases[] = {
      {"video", "the VIDEO ends here", true},
      {"a.c", "abc", true},
      {"a.c", "ac", false},
      {"^stop", "don't stop", false},
      {"", "anything", true},
      {"\xC3\x89t\xC3\xA9", "un \xC3\xA9T\xC3\x89", true},   // letters outside ASCII fold too
      {"video", "\xFF\xFE broken bytes, then video", true},  // invalid UTF-8 in the text is no error
  };
  for (const Case& c : cases) {
    RegEx regex;
    regex.SearchPattern = c.pattern;
    EXPECT_EQ(regex.Search(c.text).has_value(), c.matches) << c.pattern << " in " << c.text;
  }
}

TEST(RegExTest, RejectedPatternCarriesTheEnginesReason) {
  RegEx regex;
  regex.SearchPattern = "(unclosed";
  try {
    regex.Search("text");
    FAIL() << "the pattern was accepted";
  } catch (const RegExException& rejected) {
    EXPECT_EQ(rejected.Pattern(), "(unclosed");
    EXPECT_FALSE(rejected.DuringSearch());
    EXPECT_NE(rejected.Reason().find("missing closing parenthesis"), std::string::npos) << rejected.Reason();
  }
}

TEST(RegExTest, ASearchTheEngineGivesUpOnIsReportedNotTakenForNoMatch) {
  RegEx regex;
  regex.SearchPattern = "^(\\w+\\s?)*$";
  try {
    regex.Search(std::string(40, 'a') + "!");
    FAIL() << "the engine gave an answer";
  } catch (const RegExException& gaveUp) {
    EXPECT_TRUE(gaveUp.DuringSearch());
    EXPECT_FALSE(gaveUp.Reason().empty());
  }
}

TEST(TextOutputStreamTest, WritesBytesAndPlatformLineEndsAndReplacesAnExistingFile) {
  TempFolder folder;
  const std::string path = folder.File("out.txt");
  for (const std::string lineEnd : {"\n", "\r\n"}) {
    std::ofstream(path) << "old content that is longer";
    SetPlatformLineEndForTesting(lineEnd);
    auto stream = FolderItem(path).CreateTextFile();
    ASSERT_TRUE(stream);
    stream->Write("a\xFF\n");
    stream->WriteLine("");
    stream->WriteLine("b");
    EXPECT_EQ(ReadBytes(path), "old content that is longer") << "nothing replaced before Close";
    ASSERT_TRUE(stream->Close());
    EXPECT_EQ(ReadBytes(path), "a\xFF\n" + lineEnd + "b" + lineEnd);
    ResetPlatformLineEndForTesting();
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no temporary file left";
}

TEST(TextOutputStreamTest, AnyNameTheSystemAcceptsSaves) {
  const std::string names[] = {
      std::string(251, 'x') + ".srt",  // at the length limit of one name
      "Espa\xC3\xB1ol.vtt",            // a language name outside ASCII
  };
  for (const std::string& name : names) {
    TempFolder folder;
    const std::string path = folder.File(name);
    auto stream = FolderItem(path).CreateTextFile();
    ASSERT_TRUE(stream) << name;
    stream->Write("cue");
    ASSERT_TRUE(stream->Close()) << name;
    EXPECT_EQ(ReadBytes(path), "cue") << name;
    EXPECT_EQ(FolderItem(path).Name(), name);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << name;
  }
}

TEST(TextOutputStreamTest, AFileThatCannotBeCreatedGivesNoStream) {
  TempFolder folder;
  EXPECT_FALSE(FolderItem(folder.File("missing/folder/out.srt")).CreateTextFile());
  EXPECT_FALSE(FolderItem(folder.Path().string()).CreateTextFile()) << "a folder is not a file";
}

TEST(TextOutputStreamTest, AWriteThatFailsPartWayIsReportedAtCloseAndLeavesTheOldFile) {
  TempFolder folder;
  const std::string path = folder.File("out.vtt");
  std::ofstream(path) << "the user's old file";
  auto stream = FolderItem(path).CreateTextFile();
  ASSERT_TRUE(stream);
  bool closed = true;
  {
    test_support::ScopedFileSizeLimit full(1024);
    stream->Write(std::string(64 * 1024, 'x'));
    closed = stream->Close();
  }
  EXPECT_FALSE(closed);
  EXPECT_EQ(stream->Error(), std::errc::file_too_large);
  EXPECT_EQ(ReadBytes(path), "the user's old file");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no partial file left";
}

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// What a save in a child process came to. The child may give up root and lower the file-size
// limit without touching this process; it leaves SIGXFSZ as it found it, so a save that the
// signal ends shows here.
struct ChildSave {
  bool created = false;
  bool closed = false;
  int error = 0;
  bool refusedBySave = false;  // the error is a SaveRefusal, not the system's
  int signal = 0;
  std::error_code Error() const {
    if (error == 0) return {};
    return refusedBySave ? make_error_code(static_cast<SaveRefusal>(error))
                         : std::error_code(error, std::generic_category());
  }
};

// `meanwhile`, where given, runs in this process once the text is written and before the save
// is closed.
ChildSave SaveInChild(const std::string& path, const std::string& text, bool asNobody, rlim_t fileSizeLimit,
                      const std::function<void()>& meanwhile = {}) {
  int channel[2], written[2], closing[2];
  if (pipe(channel) != 0 || pipe(written) != 0 || pipe(closing) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    close(written[0]);
    close(closing[1]);
    alarm(20);  // a save that blocks shows as SIGALRM instead of stalling the suite
    if (asNobody && geteuid() == 0 &&
        (setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(kNobody, kNobody, kNobody) != 0)) {
      _exit(1);
    }
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = fileSizeLimit;
    setrlimit(RLIMIT_FSIZE, &limit);
    ChildSave saved;
    std::error_code error;
    auto stream = FolderItem(path).CreateTextFile(error);
    saved.created = stream != nullptr;
    if (stream) stream->Write(text);
    char go = 0;
    if (meanwhile && (write(written[1], &go, 1) != 1 || read(closing[0], &go, 1) != 1)) _exit(1);
    if (stream) {
      saved.closed = stream->Close();
      error = stream->Error();
    }
    saved.error = error.value();
    saved.refusedBySave = error.category() == make_error_code(SaveRefusal::NoRoomToWriteInPlace).category();
    _exit(write(channel[1], &saved, sizeof saved) == sizeof saved ? 0 : 1);
  }
  close(channel[1]);
  close(written[1]);
  close(closing[0]);
  char go = 0;
  if (meanwhile && read(written[0], &go, 1) == 1) {
    meanwhile();
    EXPECT_EQ(write(closing[1], &go, 1), 1);
  }
  close(written[0]);
  close(closing[1]);
  ChildSave saved;
  if (read(channel[0], &saved, sizeof saved) != sizeof saved) saved = {};
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) saved.signal = WTERMSIG(status);
  return saved;
}

// Every entry under the folder with what a save must not change: kind and mode, owner, number of
// hard links, a symbolic link's target. No temporary file may be left among them.
std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    struct stat about {};
    lstat(entry.path().c_str(), &about);
    std::string line = entry.path().lexically_relative(folder).string() + " mode " + std::to_string(about.st_mode) +
                       " owner " + std::to_string(about.st_uid) + ":" + std::to_string(about.st_gid) + " links " +
                       std::to_string(about.st_nlink);
    if (entry.is_symlink()) line += " -> " + fs::read_symlink(entry.path()).string();
    entries.insert(line);
  }
  return entries;
}

void WriteOld(const fs::path& file, fs::perms mode = fs::perms(0644)) {
  std::ofstream(file) << "old";
  fs::permissions(file, mode);
}

}  // namespace

// Root is refused nothing by permission bits, so the folder that refuses a temporary file is
// shown to a child that has given up root; owners are kept only where root can give files away.
TEST(TextOutputStreamTest, ReplacingAFileKeepsWhatItIs) {
  struct Case {
    const char* what;
    std::function<std::string(const fs::path& folder)> prepare;  // makes the files, gives the name to save to
    std::vector<std::string> readBack;  // show the new text once saved, the old one after a failure
    std::errc failure = {};
    bool created = true;  // a failure comes at Close, not at Create
    bool asNobody = false;
    rlim_t fileSizeLimit = RLIM_INFINITY;
  };
  const Case cases[] = {
      {"mode and owner kept",
       [](const fs::path& folder) {
         WriteOld(folder / "out.txt", fs::perms(0600));
         if (geteuid() == 0) {
           EXPECT_EQ(chown((folder / "out.txt").c_str(), kNobody, kNobody), 0);
         }
         return "out.txt";
       },
       {"out.txt"}},
      {"written through a symbolic link",
       [](const fs::path& folder) {
         fs::create_directory(folder / "real");
         WriteOld(folder / "real/out.txt", fs::perms(0640));
         fs::create_symlink("real/out.txt", folder / "link.txt");
         fs::create_symlink("link.txt", folder / "link-to-link.txt");
         return "link-to-link.txt";
       },
       {"real/out.txt"}},
      {"every hard link sees the new text",
       [](const fs::path& folder) {
         WriteOld(folder / "a.txt");
         fs::create_hard_link(folder / "a.txt", folder / "b.txt");
         return "a.txt";
       },
       {"a.txt", "b.txt"}},
      {"a folder that refuses a temporary file: written in place",
       [](const fs::path& folder) {
         fs::create_directory(folder / "locked");
         WriteOld(folder / "locked/out.txt", fs::perms(0600));
         if (geteuid() == 0) {
           EXPECT_EQ(chown((folder / "locked/out.txt").c_str(), kNobody, kNobody), 0);
         }
         fs::permissions(folder / "locked", fs::perms(0555));
         return "locked/out.txt";
       },
       {"locked/out.txt"},
       {},
       true,
       true},
      {"a name too long for the system",
       [](const fs::path&) { return std::string(252, 'x') + ".srt"; },
       {},
       std::errc::filename_too_long,
       false},
      {"a file-size limit while writing in place",
       [](const fs::path& folder) {
         WriteOld(folder / "a.txt");
         fs::create_hard_link(folder / "a.txt", folder / "b.txt");
         return "a.txt";
       },
       {"a.txt", "b.txt"},
       std::errc::file_too_large,
       true,
       false,
       1024},
  };
  const std::string text = "new\n" + std::string(4096, 'x');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string name = c.prepare(folder.Path());
    const std::set<std::string> before = Entries(folder.Path());

    const ChildSave saved = SaveInChild(folder.File(name), text, c.asNobody, c.fileSizeLimit);

    EXPECT_EQ(saved.signal, 0);
    const bool succeeds = c.failure == std::errc{};
    EXPECT_EQ(saved.created, c.created);
    EXPECT_EQ(saved.closed, succeeds);
    EXPECT_EQ(saved.Error(), succeeds ? std::error_code() : std::make_error_code(c.failure));
    EXPECT_EQ(Entries(folder.Path()), before);
    for (const std::string& file : c.readBack) EXPECT_EQ(ReadBytes(folder.File(file)), succeeds ? text : "old") << file;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.Path())) {
      if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    }
  }
}

namespace {

// "old line\n" over and over, `bytes` long.
void WriteOldLines(const fs::path& file, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += "old line\n";
  text.resize(bytes);
  std::ofstream(file, std::ios::binary) << text;
}

// A small file system of one kind, loop-mounted in a mount namespace of this process's own, so a
// full disk is real and nothing stays mounted should the test die. Empty when mounting is refused.
class ScratchDisk {
 public:
  explicit ScratchDisk(const std::string& kind) {
    static const bool ownNamespace =
        unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!ownNamespace) {
      whyNot_ = "this process may not mount file systems (run the tests as root)";
      return;
    }
    // btrfs has a floor of about 110 MB; the image stays sparse, so it takes little real room.
    const bool btrfs = kind == "btrfs";
    // No share kept for root on ext disks: the tests save as root, and must run short of room as a user would.
    const std::string make = "mkfs." + kind + (btrfs ? " -q -f " : " -q -F -m 0 ");
    const std::string image = images_.File(kind + ".img");
    fs::create_directory(images_.File("disk"));
    std::ofstream(image).close();
    std::error_code notMade;
    fs::resize_file(image, btrfs ? 128 << 20 : 4 << 20, notMade);
    if (notMade || std::system((make + image + " >/dev/null 2>&1").c_str()) != 0 ||
        std::system(("mount -o loop " + image + " " + images_.File("disk") + " >/dev/null 2>&1").c_str()) != 0) {
      whyNot_ = "making and loop-mounting a " + kind + " image was refused";
      return;
    }
    mounted_ = images_.File("disk");
  }
  ~ScratchDisk() {
    if (!mounted_.empty()) umount2(mounted_.c_str(), MNT_DETACH);
  }
  ScratchDisk(const ScratchDisk&) = delete;
  ScratchDisk& operator=(const ScratchDisk&) = delete;

  const std::string& WhyNot() const { return whyNot_; }
  fs::path Path() const { return mounted_; }
  unsigned long long FreeBytes() const {
    struct statvfs disk {};
    statvfs(mounted_.c_str(), &disk);
    return static_cast<unsigned long long>(disk.f_bfree) * disk.f_frsize;
  }

 private:
  TempFolder images_;
  std::string mounted_;
  std::string whyNot_;
};

unsigned long long AvailableBytes(const fs::path& folder) {
  sync();
  struct statvfs disk {};
  statvfs(folder.c_str(), &disk);
  return static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
}

// Fills the disk the folder is on until about `bytes` are left to the user: half of what is over
// at a time, as a file system may show more room than it gives.
void LeaveFree(const fs::path& folder, unsigned long long bytes) {
  constexpr unsigned long long kNear = 16 << 10;
  const int filler = open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(filler, 0);
  for (unsigned long long available; (available = AvailableBytes(folder)) > bytes + kNear;) {
    const off_t end = lseek(filler, 0, SEEK_END);
    const auto more = static_cast<off_t>((available - bytes) / 2);
    if (fallocate(filler, 0, end, more) == 0) continue;
    // Where the file system cannot set room aside, zeros take it.
    const std::string zeros(static_cast<std::size_t>(more), '\0');
    if (pwrite(filler, zeros.data(), zeros.size(), end) != more) break;
  }
  close(filler);
  const unsigned long long left = AvailableBytes(folder);
  EXPECT_LE(left, bytes + kNear);
  EXPECT_GE(left, bytes / 2);
}

// What each name shows after a save: the new text, or what it was (bytes, or kind for what is no
// regular file) with its modification time.
enum class Shows { New, Old };

struct InPlaceCase {
  const char* what;
  std::function<void(const fs::path& folder)> prepare;  // makes the files under the folder
  const char* saveTo;
  std::vector<std::pair<const char*, Shows>> names;
  std::size_t newBytes;
  std::error_code failure = {};
  bool asNobody = false;
  rlim_t fileSizeLimit = RLIM_INFINITY;
  bool keepsEntries = true;  // kind, mode, owner and links of every name as before
  std::function<void(const fs::path& folder)> meanwhile = {};  // done while the save is open
};

void HardLinked(const fs::path& folder, std::size_t oldBytes) {
  WriteOldLines(folder / "a.txt", oldBytes);
  fs::create_hard_link(folder / "a.txt", folder / "b.txt");
}

// A hard-linked file of `length` bytes that holds blocks only for its last `held`: the rest is a hole.
void HardLinkedSparse(const fs::path& folder, std::size_t length, std::size_t held) {
  WriteOldLines(folder / "a.txt", held);
  const std::string tail = ReadBytes((folder / "a.txt").string());
  fs::resize_file(folder / "a.txt", 0);
  fs::resize_file(folder / "a.txt", length - held);
  std::ofstream(folder / "a.txt", std::ios::binary | std::ios::app) << tail;
  fs::create_hard_link(folder / "a.txt", folder / "b.txt");
}

// A folder only root may add to, holding a file its owner, nobody, may write.
void LockedFolder(const fs::path& folder, std::size_t oldBytes) {
  fs::create_directory(folder / "locked");
  WriteOldLines(folder / "locked/a.txt", oldBytes);
  if (geteuid() == 0) {
    EXPECT_EQ(chown((folder / "locked/a.txt").c_str(), kNobody, kNobody), 0);
  }
  fs::permissions(folder / "locked", fs::perms(0555));
}

// A folder only root may add to, holding root's file that anyone may write: another user's, when
// nobody saves.
void TheirsInLockedFolder(const fs::path& folder, std::size_t oldBytes) {
  fs::create_directory(folder / "locked");
  WriteOldLines(folder / "locked/theirs.txt", oldBytes);
  fs::permissions(folder / "locked/theirs.txt", fs::perms(0666));
  fs::permissions(folder / "locked", fs::perms(0555));
}

// A folder of nobody's own, as the saving user's folder when the test runs as root.
fs::path NobodysFolder(const fs::path& folder) {
  fs::create_directory(folder / "mine");
  if (geteuid() == 0) {
    EXPECT_EQ(chown((folder / "mine").c_str(), kNobody, kNobody), 0);
  }
  return folder / "mine";
}

void MakeSocket(const fs::path& file) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(file.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, file.c_str());
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listening, 0);
  EXPECT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(listening);
}

// Where two long texts part; printing them whole would bury the report (and diffing them takes
// more memory than the machine has).
std::string Difference(const std::string& got, const std::string& wanted) {
  const auto [at, _] = std::mismatch(got.begin(), got.end(), wanted.begin(), wanted.end());
  return std::to_string(got.size()) + " bytes where " + std::to_string(wanted.size()) +
         " were wanted, the first different at byte " + std::to_string(at - got.begin());
}

// `freeBytes`, where given, tells the disk's free room, which a failed save must keep.
void RunInPlaceCase(const InPlaceCase& c, const fs::path& folder,
                    const std::function<unsigned long long()>& freeBytes = {}) {
  SCOPED_TRACE(c.what);
  c.prepare(folder);
  // A time well past, so a save that touches a file cannot leave its time as it was by chance.
  const timespec past[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
  std::map<std::string, std::string> oldBytes;
  std::map<std::string, struct stat> oldStat;
  for (const auto& [name, shows] : c.names) {
    const fs::path file = folder / name;
    EXPECT_EQ(utimensat(AT_FDCWD, file.c_str(), past, 0), 0) << name;
    EXPECT_EQ(stat(file.c_str(), &oldStat[name]), 0) << name;
    if (S_ISREG(oldStat[name].st_mode)) oldBytes[name] = ReadBytes(file.string());
  }
  const std::set<std::string> before = Entries(folder);
  const unsigned long long freeBefore = freeBytes ? freeBytes() : 0;

  std::string text = "new\n";
  while (text.size() < c.newBytes) text += "a new caption line\n";
  text.resize(c.newBytes);
  const ChildSave saved = SaveInChild((folder / c.saveTo).string(), text, c.asNobody, c.fileSizeLimit,
                                      c.meanwhile ? [&] { c.meanwhile(folder); } : std::function<void()>());

  EXPECT_EQ(saved.signal, 0) << "the save was ended by a signal";
  EXPECT_EQ(saved.closed, !c.failure);
  EXPECT_EQ(saved.Error(), c.failure);
  for (const auto& [name, shows] : c.names) {
    const fs::path file = folder / name;
    struct stat now {};
    EXPECT_EQ(stat(file.c_str(), &now), 0) << name;
    const struct stat& old = oldStat[name];
    if (shows == Shows::New) {
      const std::string bytes = ReadBytes(file.string());
      EXPECT_TRUE(bytes == text) << name << " holds " << Difference(bytes, text);
      continue;
    }
    EXPECT_EQ(now.st_mode & S_IFMT, old.st_mode & S_IFMT) << name << " is what it was";
    EXPECT_EQ(now.st_rdev, old.st_rdev) << name;
    if (S_ISREG(now.st_mode)) {
      const std::string bytes = ReadBytes(file.string());
      EXPECT_TRUE(bytes == oldBytes[name]) << name << " holds " << Difference(bytes, oldBytes[name]);
      EXPECT_EQ(now.st_blocks, old.st_blocks) << name << " holds the blocks it held";
    }
    EXPECT_EQ(now.st_mtim.tv_sec, old.st_mtim.tv_sec) << name << " keeps its modification time";
    EXPECT_EQ(now.st_mtim.tv_nsec, old.st_mtim.tv_nsec) << name;
  }
  if (c.keepsEntries) {
    EXPECT_EQ(Entries(folder), before);
  }
  if (c.failure && freeBytes) {
    EXPECT_EQ(freeBytes(), freeBefore) << "a failed save keeps the disk's free room";
  }
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
  }
}

}  // namespace

// What holds wherever the files are: only a regular file the user may write is saved over, only
// the one the save looked at is written in place, and a size limit is checked before the first byte.
TEST(TextOutputStreamTest, OnlyAWritableRegularFileIsSavedOverWithinTheSizeLimit) {
  const std::error_code notRegular = SaveRefusal::NotARegularFile;
  std::vector<InPlaceCase> cases = {
      {"size limit below the old size, hard link",
       [](const fs::path& f) { HardLinked(f, 200'000); },
       "a.txt",
       {{"a.txt", Shows::Old}, {"b.txt", Shows::Old}},
       5'000,
       std::make_error_code(std::errc::file_too_large),
       false,
       1'000},
      {"size limit below the old size, locked folder",
       [](const fs::path& f) { LockedFolder(f, 200'000); },
       "locked/a.txt",
       {{"locked/a.txt", Shows::Old}},
       5'000,
       std::make_error_code(std::errc::file_too_large),
       true,
       1'000},
      {"a file the user may not write, in the user's own folder",
       [](const fs::path& f) {
         const fs::path mine = NobodysFolder(f);
         WriteOldLines(mine / "a.txt", 5'000);
         if (geteuid() == 0) {
           EXPECT_EQ(chown((mine / "a.txt").c_str(), kNobody, kNobody), 0);
         }
         fs::permissions(mine / "a.txt", fs::perms(0444));
       },
       "mine/a.txt",
       {{"mine/a.txt", Shows::Old}},
       100,
       std::make_error_code(std::errc::permission_denied),
       true},
      {"another's writable file in the user's own folder is replaced",
       [](const fs::path& f) {
         const fs::path mine = NobodysFolder(f);
         WriteOldLines(mine / "theirs.txt", 5'000);
         fs::permissions(mine / "theirs.txt", fs::perms(0666));
       },
       "mine/theirs.txt",
       {{"mine/theirs.txt", Shows::New}},
       100,
       {},
       true,
       RLIM_INFINITY,
       false},
      {"a FIFO with two names",
       [](const fs::path& f) {
         ASSERT_EQ(mkfifo((f / "a.txt").c_str(), 0666), 0);
         fs::create_hard_link(f / "a.txt", f / "b.txt");
       },
       "a.txt",
       {{"a.txt", Shows::Old}, {"b.txt", Shows::Old}},
       5'000,
       notRegular},
      {"a FIFO in a locked folder",
       [](const fs::path& f) {
         fs::create_directory(f / "locked");
         ASSERT_EQ(mkfifo((f / "locked/a.txt").c_str(), 0666), 0);
         fs::permissions(f / "locked", fs::perms(0555));
       },
       "locked/a.txt",
       {{"locked/a.txt", Shows::Old}},
       5'000,
       notRegular,
       true},
      {"a socket",
       [](const fs::path& f) { MakeSocket(f / "a.txt"); },
       "a.txt",
       {{"a.txt", Shows::Old}},
       100,
       notRegular},
  };
  // Root plays the other user. A file of theirs that the user may write: in a locked folder, kept
  // as it was on a refusal, time and all; in a sticky folder, given another file's name while a
  // save of it is open, which must not be written.
  if (geteuid() == 0) {
    cases.push_back({"size limit below the old size, another's file in a locked folder",
                     [](const fs::path& f) { TheirsInLockedFolder(f, 200'000); },
                     "locked/theirs.txt",
                     {{"locked/theirs.txt", Shows::Old}},
                     5'000,
                     std::make_error_code(std::errc::file_too_large),
                     true,
                     1'000});
    // By a symbolic link to the user's own file, or by a hard link to another of theirs.
    const auto nameTaken = [](const char* what, bool symbolicLink) {
      return InPlaceCase{what,
                         [](const fs::path& f) {
                           WriteOldLines(NobodysFolder(f) / "notes.txt", 5'000);
                           EXPECT_EQ(chown((f / "mine/notes.txt").c_str(), kNobody, kNobody), 0);
                           fs::create_directory(f / "shared");
                           WriteOldLines(f / "shared/theirs.txt", 5'000);
                           WriteOldLines(f / "shared/other.txt", 5'000);
                           fs::permissions(f / "shared/theirs.txt", fs::perms(0666));
                           fs::permissions(f / "shared/other.txt", fs::perms(0666));
                           fs::permissions(f / "shared", fs::perms(01777));
                         },
                         "shared/theirs.txt",
                         {{symbolicLink ? "mine/notes.txt" : "shared/other.txt", Shows::Old}},
                         100,
                         SaveRefusal::ReplacedWhileSaving,
                         true,
                         RLIM_INFINITY,
                         false,
                         [symbolicLink](const fs::path& f) {
                           fs::remove(f / "shared/theirs.txt");
                           if (symbolicLink)
                             fs::create_symlink(f / "mine/notes.txt", f / "shared/theirs.txt");
                           else
                             fs::create_hard_link(f / "shared/other.txt", f / "shared/theirs.txt");
                         }};
    };
    cases.push_back(nameTaken("another's file in a sticky folder, replaced by a symbolic link to the user's file", true));
    cases.push_back(nameTaken("another's file in a sticky folder, replaced by another of their files", false));
  }
  // Only root may make a device node; saving to one as root is the case that does harm.
  if (geteuid() == 0) {
    cases.push_back({"a device through a symbolic link",
                     [](const fs::path& f) {
                       ASSERT_EQ(mknod((f / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
                       fs::create_symlink("null", f / "a.txt");
                     },
                     "a.txt",
                     {{"null", Shows::Old}},
                     100,
                     notRegular});
  }
  for (const InPlaceCase& c : cases) {
    TempFolder folder;
    RunInPlaceCase(c, folder.Path());
  }
}

// On a small disk of its own: the old file, its time and the free room stay as they were unless
// the whole new text is sure to fit.
TEST(TextOutputStreamTest, InPlaceStartsOnlyWhenTheWholeTextFits) {
  const auto sticky = [](const fs::path& f) {
    fs::create_directory(f / "shared");
    WriteOldLines(f / "shared/theirs.txt", 72'000);
    fs::permissions(f / "shared/theirs.txt", fs::perms(0666));
    fs::permissions(f / "shared", fs::perms(01777));
  };
  const auto hardLinked = [](const fs::path& f) { HardLinked(f, 72'000); };
  const auto locked = [](const fs::path& f) { LockedFolder(f, 72'000); };
  const std::error_code full = std::make_error_code(std::errc::no_space_on_device);
  const std::pair<const char*, InPlaceCase> cases[] = {
      {"ext4",
       {"larger than the free room, hard link",
        hardLinked,
        "a.txt",
        {{"a.txt", Shows::Old}, {"b.txt", Shows::Old}},
        5'000'000,
        full}},
      {"ext4",
       {"larger than the free room, locked folder",
        locked,
        "locked/a.txt",
        {{"locked/a.txt", Shows::Old}},
        5'000'000,
        full,
        true}},
      {"ext4",
       {"fits, hard link: both names see it",
        hardLinked,
        "a.txt",
        {{"a.txt", Shows::New}, {"b.txt", Shows::New}},
        100'000}},
      {"ext4", {"an empty text, hard link", hardLinked, "a.txt", {{"a.txt", Shows::New}, {"b.txt", Shows::New}}, 0}},
      {"ext4",
       {"a symbolic link chosen to a hard-linked file: written through, in place",
        [](const fs::path& f) {
          HardLinked(f, 72'000);
          fs::create_symlink("a.txt", f / "link.txt");
        },
        "link.txt",
        {{"a.txt", Shows::New}, {"b.txt", Shows::New}},
        100'000}},
      // The blocks it holds lie where the text does not land; asking whether room can be reserved
      // there touches a hole too.
      {"ext4",
       {"larger than the free room, a sparse hard-linked file holding its end",
        [](const fs::path& f) {
          HardLinkedSparse(f, 1 << 20, 64 << 10);
          LeaveFree(f, 25 << 10);
        },
        "a.txt",
        {{"a.txt", Shows::Old}, {"b.txt", Shows::Old}},
        60'000,
        full}},
      {"ext4",
       {"another's file in a sticky folder: written in place",
        sticky,
        "shared/theirs.txt",
        {{"shared/theirs.txt", Shows::New}},
        100'000,
        {},
        true}},
      {"ext4",
       {"larger than the free room, another's file in a locked folder",
        [](const fs::path& f) { TheirsInLockedFolder(f, 72'000); },
        "locked/theirs.txt",
        {{"locked/theirs.txt", Shows::Old}},
        5'000'000,
        full,
        true}},
      {"ext2",
       {"no reservation, hard link: replaced, the other name keeps the old text",
        hardLinked,
        "a.txt",
        {{"a.txt", Shows::New}, {"b.txt", Shows::Old}},
        100'000,
        {},
        false,
        RLIM_INFINITY,
        false}},
      {"ext2",
       {"no reservation, locked folder, shorter text: in place",
        locked,
        "locked/a.txt",
        {{"locked/a.txt", Shows::New}},
        5'000,
        {},
        true}},
      {"ext2",
       {"no reservation, locked folder, longer text: refused",
        locked,
        "locked/a.txt",
        {{"locked/a.txt", Shows::Old}},
        100'000,
        SaveRefusal::NoRoomToWriteInPlace,
        true}},
      {"ext2",
       {"no reservation, locked folder, a sparse file as long as the text: refused",
        [](const fs::path& f) {
          LockedFolder(f, 4'096);
          fs::resize_file(f / "locked/a.txt", 300'000);
        },
        "locked/a.txt",
        {{"locked/a.txt", Shows::Old}},
        300'000,
        SaveRefusal::NoRoomToWriteInPlace,
        true}},
      {"ext2",
       {"larger than the free room, hard link",
        hardLinked,
        "a.txt",
        {{"a.txt", Shows::Old}, {"b.txt", Shows::Old}},
        5'000'000,
        full}},
      // Copy-on-write: overwriting takes fresh room, so the blocks the file holds count for nothing.
      // The texts span more than one piece of the write, so a write that runs out of room part-way
      // would show.
      {"btrfs",
       {"short of room for a shorter text, hard link",
        [](const fs::path& f) {
          HardLinked(f, 900'000);
          LeaveFree(f, 300 << 10);
        },
        "a.txt",
        {{"a.txt", Shows::Old}, {"b.txt", Shows::Old}},
        600'000,
        full}},
      {"btrfs",
       {"short of room for a text as long, locked folder",
        [](const fs::path& f) {
          LockedFolder(f, 600'000);
          LeaveFree(f, 300 << 10);
        },
        "locked/a.txt",
        {{"locked/a.txt", Shows::Old}},
        600'000,
        full,
        true}},
      {"btrfs",
       {"fits, hard link: both names see it",
        [](const fs::path& f) { HardLinked(f, 300'000); },
        "a.txt",
        {{"a.txt", Shows::New}, {"b.txt", Shows::New}},
        100'000}},
  };
  std::set<std::string> refused;
  for (const auto& [kind, c] : cases) {
    ScratchDisk disk(kind);
    if (!disk.WhyNot().empty()) {
      refused.insert(std::string(kind) + ": " + disk.WhyNot());
      continue;
    }
    RunInPlaceCase(c, disk.Path(), [&disk] { return disk.FreeBytes(); });
  }
  std::string notRun;
  for (const std::string& why : refused) notRun += (notRun.empty() ? "" : "; ") + why;
  if (!notRun.empty()) GTEST_SKIP() << "rows not run on " << notRun;
}

TEST(FileTypeTest, ConvertingToTextRegistersOnceAndGivesTheName) {
  FileType type;
  type.Name = "text/x-test";
  type.Extensions = ".text;.txt;.vtt;.srt";
  EXPECT_TRUE(FileType::ExtensionsOfRegistered("text/x-test").empty());
  EXPECT_EQ(static_cast<std::string>(type), "text/x-test");
  // Registered once: a later conversion leaves the registered extensions as they were.
  type.Extensions = ".csv";
  EXPECT_EQ(static_cast<std::string>(type), "text/x-test");
  EXPECT_EQ(FileType::ExtensionsOfRegistered("text/x-test"), (std::vector<std::string>{"text", "txt", "vtt", "srt"}));
}
