#pragma once
// Files and text output streams.

#include <cstdio>
#include <memory>
#include <string>

class TextOutputStream;

class FolderItem {
 public:
  FolderItem() = default;
  explicit FolderItem(std::string nativePath) : path_(std::move(nativePath)) {}

  const std::string& NativePath() const { return path_; }
  std::string Name() const;  // the last path component
  bool Exists() const;

  // A stream on the file, created as a new text file; nullptr when it cannot be created.
  std::unique_ptr<TextOutputStream> CreateTextFile() const;

  // Opens the file in its default application (through the desktop services).
  void Launch(bool activate = true) const;

  bool operator==(const FolderItem&) const = default;

 private:
  std::string path_;
};

// Writes go to a temporary file beside the target, renamed over it at Close, so a failed write
// never leaves a half-written file where the user's old one was.
class TextOutputStream {
 public:
  ~TextOutputStream();
  TextOutputStream(const TextOutputStream&) = delete;
  TextOutputStream& operator=(const TextOutputStream&) = delete;

  static std::unique_ptr<TextOutputStream> Create(const FolderItem& file);

  // The text's bytes, unchanged.
  void Write(const std::string& text);
  // The text, then Delimiter (by default the platform's line end).
  void WriteLine(const std::string& text);
  std::string Delimiter;

  // Flushes and puts the file in place. False when any write failed: the target is then left
  // as it was and nothing partial remains.
  bool Close();

 private:
  TextOutputStream(FolderItem target, std::string temporaryPath, std::FILE* file);
  FolderItem target_;
  std::string temporaryPath_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};
