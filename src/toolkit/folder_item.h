#pragma once
// Files and text output streams.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

class TextOutputStream;

class FolderItem {
 public:
  FolderItem() = default;
  explicit FolderItem(std::string nativePath) : path_(std::move(nativePath)) {}

  const std::string& NativePath() const { return path_; }
  std::string Name() const;  // the last path component
  bool Exists() const;

  // A stream on the file, created as a new text file; nullptr when it cannot be created, and
  // then `error` says why.
  std::unique_ptr<TextOutputStream> CreateTextFile() const;
  std::unique_ptr<TextOutputStream> CreateTextFile(std::error_code& error) const;

  // Opens the file in its default application (through the desktop services).
  void Launch(bool activate = true) const;

  bool operator==(const FolderItem&) const = default;

 private:
  std::string path_;
};

// Writes go to a temporary file beside the target, synced and renamed over it at Close, so a
// failed write never leaves a half-written file where the user's old one was. A symbolic link is
// written through, and a replaced file keeps its mode and, where the system allows, its owner.
// Only a regular file the user may write is replaced.
// Where a rename cannot serve (a file with several hard links, a folder that refuses a temporary
// file or the rename) the file is written in place, and only the file looked at when the save
// began, never what has taken its name since. The text is held until Close, and its first byte
// goes out only once the whole text is sure to fit: within the file-size limit and, where it needs
// more than the blocks the file holds (all of it on a copy-on-write file system, where overwriting
// takes fresh room too), within the free room and with that room reserved. A file system that
// cannot reserve room gets a hard-linked file replaced like any other, and in place only a text
// no longer than the old one that lands on blocks the old file holds. A refused save leaves the
// file, its blocks and the free room as they were, and its modification time where the saving
// user may set it. Another user's file keeps its time only where the disk was not asked for room,
// which stamps it: asked when a hard-linked file is opened, and when the text needs room the file
// does not hold and the free room has it.
class TextOutputStream {
 public:
  ~TextOutputStream();
  TextOutputStream(const TextOutputStream&) = delete;
  TextOutputStream& operator=(const TextOutputStream&) = delete;

  static std::unique_ptr<TextOutputStream> Create(const FolderItem& file);
  static std::unique_ptr<TextOutputStream> Create(const FolderItem& file, std::error_code& error);

  // The text's bytes, unchanged.
  void Write(const std::string& text);
  // The text, then Delimiter (by default the platform's line end).
  void WriteLine(const std::string& text);
  std::string Delimiter;

  // Flushes and puts the file in place. False when any write failed: the target is then left
  // as it was and nothing partial remains.
  bool Close();
  // Why a write or Close failed; empty while all went well.
  std::error_code Error() const { return error_; }

 private:
  TextOutputStream(std::string finalPath, std::string temporaryPath, std::FILE* file);
  bool InPlace() const { return temporaryPath_.empty(); }
  void WriteHeldInPlace();
  bool WriteInPlaceInstead();
  std::string finalPath_;      // the file itself, after any symbolic links
  std::string temporaryPath_;  // empty when writing in place
  std::FILE* file_ = nullptr;
  std::uint64_t device_ = 0;  // of the file the save looked at; none for a new name
  std::uint64_t inode_ = 0;
  std::string held_;  // in place: the text, written at Close
  std::error_code error_;
};

// Why a save was refused where the system itself has no error for it.
enum class SaveRefusal {
  // In place, on a file system that cannot reserve room, a text that does not land only on blocks
  // the old file holds (longer than it, or over a hole) could run out of room half-way through.
  NoRoomToWriteInPlace = 1,
  // The name stands for a FIFO, device or socket, which is never written or replaced.
  NotARegularFile,
  // In place, the name no longer stands for the file the save looked at.
  ReplacedWhileSaving,
};
std::error_code make_error_code(SaveRefusal refusal);

template <>
struct std::is_error_code_enum<SaveRefusal> : std::true_type {};
