#pragma once
// Files and text output streams.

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
// Where a rename cannot serve (a file with several hard links, a folder that refuses a temporary
// file) the file is written in place: the text is held until Close and room for it reserved
// first, so a full disk or a size limit still leaves the old content whole.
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
  std::string finalPath_;      // the file itself, after any symbolic links
  std::string temporaryPath_;  // empty when writing in place
  std::FILE* file_ = nullptr;
  std::string held_;  // in place: the text, written at Close
  std::error_code error_;
};
